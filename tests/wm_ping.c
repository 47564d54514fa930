/* Waits until a top-level window's event loop answers: sends the window a
 * _NET_WM_PING, as a window manager does, and waits for the reply that a
 * client sends back to the root window when it handles the message. A window
 * busy inside an event handler answers only once the handler returns.
 *
 * Usage: wm_ping WINDOW_ID TIMEOUT_SECONDS
 * Exit status 0: answered; 1: no answer in time; 2: bad use or no display. */
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <X11/Xlib.h>

static long now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: wm_ping WINDOW_ID TIMEOUT_SECONDS\n");
        return 2;
    }
    char* end = NULL;
    const Window window = (Window)strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0') {
        fprintf(stderr, "wm_ping: not a window id: %s\n", argv[1]);
        return 2;
    }
    const long timeout_ms = strtol(argv[2], &end, 10) * 1000;
    if (end == argv[2] || *end != '\0' || timeout_ms <= 0) {
        fprintf(stderr, "wm_ping: not a timeout in seconds: %s\n", argv[2]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "wm_ping: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    /* The reply goes to the root window with the substructure masks; watching
     * the notify side is enough and leaves redirection to any window manager. */
    XSelectInput(display, root, SubstructureNotifyMask);

    /* The client echoes the whole message: a serial of our own tells this
     * ping's answer from an earlier one. */
    const long serial = now_ms() & 0x7fffffff;
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)ping;
    event.xclient.data.l[1] = serial;
    event.xclient.data.l[2] = (long)window;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);

    const long deadline = now_ms() + timeout_ms;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent reply;
            XNextEvent(display, &reply);
            if (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                reply.xclient.data.l[0] == (long)ping && reply.xclient.data.l[1] == serial &&
                reply.xclient.data.l[2] == (long)window) {
                XCloseDisplay(display);
                return 0;
            }
        }
        const long left = deadline - now_ms();
        if (left <= 0)
            break;
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, (int)(left < 1000 ? left : 1000));
    }
    XCloseDisplay(display);
    fprintf(stderr, "wm_ping: window %s did not answer within %s s\n", argv[1], argv[2]);
    return 1;
}
