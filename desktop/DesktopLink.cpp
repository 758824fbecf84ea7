#include "desktop/DesktopLink.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace vx {

namespace {

// The editor's automation object on the session bus.
const QString kEditorService = QStringLiteral("org.vantrel.Vornix4");
const QString kEditorObject = QStringLiteral("/Plugin");
const QString kEditorMethod = QStringLiteral("GetAppPath");
// An editor that does not answer holds up the start-up no longer than this.
constexpr int kEditorCallTimeoutMs = 5000;
// Titles and class names are read up to this many 32-bit units: more than
// the 254 characters that are compared.
constexpr uint32_t kTextUnits = 256;

struct FreeReply {
  void operator()(void *reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t replyAtom(xcb_connection_t *c, xcb_intern_atom_cookie_t cookie) {
  const Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, cookie, nullptr));
  return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_intern_atom_cookie_t internAtom(xcb_connection_t *c, const char *name) {
  // Only an atom that exists: one nobody made is on no window either.
  return xcb_intern_atom(c, 1, static_cast<uint16_t>(qstrlen(name)), name);
}

xcb_get_property_cookie_t textProperty(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property) {
  return xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, kTextUnits);
}

// The bytes of a property of 8-bit format, and its type.
QByteArray propertyBytes(xcb_connection_t *c, xcb_get_property_cookie_t cookie, xcb_atom_t *type = nullptr) {
  const Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c, cookie, nullptr));
  if (!r || r->format != 8) return {};
  if (type) *type = r->type;
  return QByteArray(static_cast<const char *>(xcb_get_property_value(r.get())), xcb_get_property_value_length(r.get()));
}

// The X11 desktop: the window manager's list of client windows (EWMH
// _NET_CLIENT_LIST) on every screen, or, where no window manager keeps one,
// the root's children that carry a class (Qt's hidden helper windows
// carry none). On any other desktop (Wayland, offscreen) there is no list,
// so plug-in mode never starts there.
class TX11DesktopLink final : public DesktopLink {
 public:
  QList<TopLevelWindow> topLevelWindows() override {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c)) return {};

    const xcb_intern_atom_cookie_t listCookie = internAtom(c, "_NET_CLIENT_LIST");
    const xcb_intern_atom_cookie_t netNameCookie = internAtom(c, "_NET_WM_NAME");
    const xcb_intern_atom_cookie_t utf8Cookie = internAtom(c, "UTF8_STRING");
    const xcb_atom_t clientList = replyAtom(c, listCookie);
    const xcb_atom_t netWmName = replyAtom(c, netNameCookie);
    const xcb_atom_t utf8 = replyAtom(c, utf8Cookie);

    struct Candidate {
      xcb_window_t window;
      bool needsClass;  // found without a window manager's list
    };
    std::vector<Candidate> candidates;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
      const xcb_window_t root = it.data->root;
      bool listed = false;
      if (clientList != XCB_ATOM_NONE) {
        const Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, clientList, XCB_ATOM_WINDOW, 0, 1u << 16), nullptr));
        if (r && r->type == XCB_ATOM_WINDOW && r->format == 32) {
          listed = true;
          const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(r.get()));
          for (int i = 0, n = xcb_get_property_value_length(r.get()) / 4; i < n; ++i) candidates.push_back({ids[i], false});
        }
      }
      if (listed) continue;
      const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
      if (!tree) continue;
      const xcb_window_t *children = xcb_query_tree_children(tree.get());
      for (int i = 0, n = xcb_query_tree_children_length(tree.get()); i < n; ++i) candidates.push_back({children[i], true});
    }

    // All questions first, then all answers: one round trip for the lot.
    struct Asked {
      xcb_get_property_cookie_t cls, netName, name;
    };
    std::vector<Asked> asked;
    asked.reserve(candidates.size());
    for (const Candidate &w : candidates)
      asked.push_back({textProperty(c, w.window, XCB_ATOM_WM_CLASS),
                       netWmName != XCB_ATOM_NONE ? textProperty(c, w.window, netWmName) : xcb_get_property_cookie_t{0},
                       textProperty(c, w.window, XCB_ATOM_WM_NAME)});
    QList<TopLevelWindow> windows;
    for (size_t i = 0; i < candidates.size(); ++i) {
      // WM_CLASS is the instance and the class, each ended by a zero byte.
      const QList<QByteArray> parts = propertyBytes(c, asked[i].cls).split('\0');
      QStringList names;
      for (const QByteArray &part : parts)
        if (!part.isEmpty() && !names.contains(QString::fromLocal8Bit(part))) names << QString::fromLocal8Bit(part);
      QString title;
      if (netWmName != XCB_ATOM_NONE) title = QString::fromUtf8(propertyBytes(c, asked[i].netName));
      xcb_atom_t nameType = XCB_ATOM_NONE;
      const QByteArray name = propertyBytes(c, asked[i].name, &nameType);
      if (title.isEmpty()) title = nameType == utf8 && utf8 != XCB_ATOM_NONE ? QString::fromUtf8(name) : QString::fromLatin1(name);
      if (candidates[i].needsClass && names.isEmpty()) continue;
      windows.append({names.join(QLatin1Char(' ')), title});
    }
    return windows;
  }

  std::optional<QString> editorAppPath() override {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    // No interface named: the editor's object answers GetAppPath whatever
    // interface it files the method under.
    const QDBusMessage call = QDBusMessage::createMethodCall(kEditorService, kEditorObject, QString(), kEditorMethod);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kEditorCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return std::nullopt;
    const QVariant path = reply.arguments().constFirst();
    if (path.metaType() != QMetaType::fromType<QString>()) return std::nullopt;
    return path.toString();
  }
};

DesktopLink *g_link = nullptr;

}  // namespace

DesktopLink &DesktopLink::instance() {
  static TX11DesktopLink desktop;
  return g_link ? *g_link : desktop;
}

void DesktopLink::setInstance(DesktopLink *link) { g_link = link; }

}  // namespace vx
