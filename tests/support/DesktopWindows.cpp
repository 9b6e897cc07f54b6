/*
 * Asks an X server over xcb which windows exist and whether the tray selection has an owner. The
 * constructor connects, finds the root window of the display's screen and keeps a failure as text;
 * the queries look at that text first and leave the connection alone when it is set. The listing
 * walks the window tree depth first from the root, waiting for the reply to each request. Windows
 * can vanish between two requests, so a missing reply is an ordinary result.
 */
#include "DesktopWindows.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace qz7::testing {

namespace {

// xcb hands out replies allocated with malloc.
template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

}  // namespace

DesktopWindows::DesktopWindows(const QString& display) {
    // xcb_connect returns an object even when it fails, so a failure shows only through
    // xcb_connection_has_error, and the destructor still has to release the object. The call also
    // stores the screen number of the display text in screen_: ":5.1" gives 1.
    connection_ = xcb_connect(display.toLocal8Bit().constData(), &screen_);
    if (const int failure = xcb_connection_has_error(connection_)) {
        error_ = QStringLiteral("cannot connect to X display %1 (xcb error %2)")
                     .arg(display)
                     .arg(failure);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // The iterator can only step forward; rem counts the screens left and reaches 0 when screen_
    // lies past the last one.
    for (int i = 0; i < screen_ && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) {
        error_ = QStringLiteral("X display %1 has no screen %2").arg(display).arg(screen_);
        return;
    }
    root_ = screens.data->root;
}

DesktopWindows::~DesktopWindows() {
    if (connection_) xcb_disconnect(connection_);
}

std::uint32_t DesktopWindows::atom(const char* name) {
    // The 0 lets the server create an unknown name, so XCB_ATOM_NONE stands for a failed request,
    // not for a new name.
    auto reply = owned(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
}

bool DesktopWindows::trayIsOwned() {
    if (!error_.isEmpty()) return false;
    const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen_);
    auto reply = owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, atom(selection.constData())), nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}

QString DesktopWindows::textProperty(std::uint32_t window, const char* name, const char* type) {
    // The length 1024 counts 32-bit units, so at most 4096 bytes arrive. An absent property has
    // format 0, and one of another type comes back without a value, so both give an empty text.
    auto reply = owned(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, atom(name), atom(type), 0, 1024),
        nullptr));
    if (!reply || reply->format != 8) return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

void DesktopWindows::addChildren(std::uint32_t parent, const QPoint& parentOrigin, bool topLevel,
                                 std::vector<DesktopWindow>& into) {
    auto tree =
        owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr));
    if (!tree) return;  // the window went away meanwhile
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t id = children[i];
        auto geometry =
            owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, id), nullptr));
        auto attributes = owned(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, id), nullptr));
        if (!geometry || !attributes) continue;
        DesktopWindow window;
        window.id = id;
        // X gives the outer corner of the border relative to the inside of the parent, so the
        // border is added: parent origin 100, x 10 and border 2 give 112. The children are
        // measured from this inner origin in turn.
        const QPoint origin = parentOrigin + QPoint(geometry->x + geometry->border_width,
                                                    geometry->y + geometry->border_width);
        window.geometry = QRect(origin, QSize(geometry->width, geometry->height));
        window.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        window.topLevel = topLevel;
        // WM_CLASS holds two strings, each ended by a zero byte, so the split gives instance,
        // class and an empty rest. value() yields an empty text for a part that is missing.
        const QStringList wmClass = textProperty(id, "WM_CLASS", "STRING").split(QChar(0));
        window.instance = wmClass.value(0);
        window.className = wmClass.value(1);
        window.title = textProperty(id, "_NET_WM_NAME", "UTF8_STRING");
        if (window.title.isEmpty()) window.title = textProperty(id, "WM_NAME", "STRING");
        into.push_back(window);
        addChildren(id, origin, false, into);
    }
}

std::vector<DesktopWindow> DesktopWindows::windows() {
    std::vector<DesktopWindow> all;
    if (error_.isEmpty()) addChildren(root_, QPoint(0, 0), true, all);
    return all;
}

QString DesktopWindows::describe() {
    if (!error_.isEmpty()) return error_;
    QStringList lines{QStringLiteral("tray selection owned: %1").arg(trayIsOwned() ? "yes" : "no")};
    for (const DesktopWindow& window : windows()) {
        lines << QStringLiteral("0x%1 %2 (\"%3\" \"%4\") \"%5\" %6x%7+%8+%9")
                         .arg(window.id, 0, 16)
                         .arg(window.topLevel ? QStringLiteral("top") : QStringLiteral("child"))
                         .arg(window.instance, window.className, window.title)
                         .arg(window.geometry.width())
                         .arg(window.geometry.height())
                         .arg(window.geometry.x())
                         .arg(window.geometry.y()) +
                     (window.viewable ? QString() : QStringLiteral(" (not viewable)"));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace qz7::testing
