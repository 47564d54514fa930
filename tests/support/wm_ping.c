/* Asks a top-level window whether its program still handles events, the way
 * a window manager does: a _NET_WM_PING client message, which the toolkit
 * answers from its event loop by sending it back to the root window.
 * Usage: wm_ping WINDOW_ID TIMEOUT_MS
 * Exits 0 when the answer comes within the time, 1 when it does not. */
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <X11/Xlib.h>

static long now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: wm_ping WINDOW_ID TIMEOUT_MS\n");
        return 2;
    }
    char* end = NULL;
    Window window = (Window)strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0') {
        fprintf(stderr, "wm_ping: not a window id: %s\n", argv[1]);
        return 2;
    }
    const long timeout_ms = strtol(argv[2], NULL, 10);
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "wm_ping: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    /* The answer is sent to the root window for its substructure listeners. */
    XSelectInput(display, root, SubstructureNotifyMask);

    /* A stamp of our own, so that only the answer to this ping counts. */
    const long stamp = (long)(now_ms() & 0x7fffffff);
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)ping;
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = (long)window;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);

    const long deadline = now_ms() + timeout_ms;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent reply;
            XNextEvent(display, &reply);
            if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                (Atom)reply.xclient.data.l[0] == ping && reply.xclient.data.l[1] == stamp &&
                (Window)reply.xclient.data.l[2] == window) {
                XCloseDisplay(display);
                return 0;
            }
        }
        const long left = deadline - now_ms();
        if (left <= 0)
            break;
        struct pollfd ready = {ConnectionNumber(display), POLLIN, 0};
        poll(&ready, 1, (int)left);
    }
    XCloseDisplay(display);
    fprintf(stderr, "wm_ping: no answer from window %s within %ld ms\n", argv[1], timeout_ms);
    return 1;
}
