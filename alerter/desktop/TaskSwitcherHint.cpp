/*
 * Marks a window so that the desktop leaves it out of its task lists. The Qt tool flag is set on
 * every platform; on X11 two skip states are added to _NET_WM_STATE. How they are set depends on
 * whether the window is visible: the property is written directly before it is mapped, while for a
 * mapped one a message goes to the window manager.
 */
#include "TaskSwitcherHint.h"

#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace qz7::alerter {

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    // The 0 lets the server create the name when it does not exist yet.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // xcb replies are allocated with malloc and belong to the caller; a null reply is fine here.
    free(reply);
    return value;
}

// A window that is not mapped carries its wished states in _NET_WM_STATE; the window manager
// reads them when it maps the window.
void addStatesBeforeMapping(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                            std::initializer_list<xcb_atom_t> states) {
    // The length counts 32-bit units, so up to 64 states are read.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The value length is in bytes: 8 bytes are 2 atoms.
        atoms.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    for (xcb_atom_t state : states) {
        // Skips an atom that could not be had and a state already present, so repeated calls add
        // no duplicates.
        if (state != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), state) == atoms.end())
            atoms.push_back(state);
    }
    // Replacing overwrites the whole list, which is why the states read above are written back
    // with the new ones.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
}

// A mapped window asks the window manager through the root window (EWMH _NET_WM_STATE_ADD).
void askForStates(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                  xcb_atom_t first, xcb_atom_t second) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = property;
    event.data.data32[0] = 1;  // add
    event.data.data32[1] = first;
    event.data.data32[2] = second;
    event.data.data32[3] = 1;  // from an application
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

}  // namespace

void keepOutOfTaskSwitcher(QWidget& window) {
    // Set only when needed, since changing window flags hides a visible window.
    if (window.windowType() != Qt::Tool) window.setWindowFlag(Qt::Tool, true);

    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    // winId() creates the native window if there is none yet, so the property has something to sit
    // on.
    const auto handle = xcb_window_t(window.winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = atom(connection, "_NET_WM_STATE_SKIP_PAGER");
    if (window.isVisible()) askForStates(connection, handle, state, skipTaskbar, skipPager);
    else addStatesBeforeMapping(connection, handle, state, {skipTaskbar, skipPager});
    // xcb buffers requests; this sends them now rather than at some later flush.
    xcb_flush(connection);
}

}  // namespace qz7::alerter
