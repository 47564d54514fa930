/* Asks a top-level window to close the way a window manager's close box
 * does: a WM_DELETE_WINDOW client message. Usage: send_close WINDOW_ID */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <X11/Xlib.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: send_close WINDOW_ID\n");
        return 2;
    }
    char* end = NULL;
    /* Base 0 takes the id in decimal or as 0x hex. */
    Window window = (Window)strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0') {
        fprintf(stderr, "send_close: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "send_close: cannot open the display\n");
        return 1;
    }
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    /* Format 32 passes the data as longs, whatever their size on this machine. */
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    /* With an empty event mask the server delivers the message to the client that created the
       window, whichever events that client selected. */
    XSendEvent(display, window, False, NoEventMask, &event);
    /* Waits until the server has processed the request before the connection goes. */
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
