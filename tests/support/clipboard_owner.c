/* Holds text on the X clipboard, as another program that copied it does,
 * until it is killed: owns the CLIPBOARD selection and hands its text to
 * whoever asks (UTF8_STRING, STRING, TEXT, or the list of TARGETS). Prints
 * "ready" once it owns the selection.
 * Usage: clipboard_owner TEXT */
#include <stdio.h>
#include <string.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: clipboard_owner TEXT\n");
        return 2;
    }
    const char* text = argv[1];
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "clipboard_owner: cannot open the display\n");
        return 1;
    }
    /* Never mapped: the window is there only because a selection must belong to a window, which
       then receives the requests for it. */
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom targets = XInternAtom(display, "TARGETS", False);
    Atom text_atom = XInternAtom(display, "TEXT", False);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    /* XSetSelectionOwner reports no outcome, so the server is asked who the owner is now. */
    if (XGetSelectionOwner(display, clipboard) != window) {
        fprintf(stderr, "clipboard_owner: cannot own the clipboard\n");
        return 1;
    }
    printf("ready\n");
    /* Standard output to a pipe is buffered in full, and without the flush the waiting parent
       would not get the line. */
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        /* Another program has taken the clipboard, so there is nothing left to serve. */
        if (event.type == SelectionClear)
            return 0;
        if (event.type != SelectionRequest)
            continue;
        XSelectionRequestEvent* request = &event.xselectionrequest;
        XSelectionEvent reply;
        memset(&reply, 0, sizeof reply);
        reply.type = SelectionNotify;
        reply.requestor = request->requestor;
        reply.selection = request->selection;
        reply.target = request->target;
        reply.time = request->time;
        /* Old clients may name no property; the target's atom then serves as the property. */
        reply.property = request->property != None ? request->property : request->target;
        if (request->target == targets) {
            /* Xlib takes 32-bit format items as an array of long, whatever the size of long; Atom
               is an unsigned long, so the array fits as it is. */
            Atom offered[4] = {targets, utf8, XA_STRING, text_atom};
            XChangeProperty(display, request->requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                            (unsigned char*)offered, 4);
        } else if (request->target == utf8 || request->target == XA_STRING || request->target == text_atom) {
            /* TEXT leaves the encoding to the owner, so that reply is typed UTF8_STRING. The
               length counts bytes without the final zero: "abc" gives 3. */
            XChangeProperty(display, request->requestor, reply.property,
                            request->target == text_atom ? utf8 : request->target, 8, PropModeReplace,
                            (const unsigned char*)text, (int)strlen(text));
        } else {
            /* Refuses an unknown target. The reply is still sent, so the asker need not wait for a
               timeout. */
            reply.property = None;
        }
        XSendEvent(display, request->requestor, False, NoEventMask, (XEvent*)&reply);
        XFlush(display);
    }
}
