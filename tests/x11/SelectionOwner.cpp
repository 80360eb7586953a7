// Another program's clipboard, for the X11 paste tests: owns a selection and offers a file's
// bytes as UTF-8 text, in one property or, when longer than a piece, in INCR pieces.
//
//   skrivia_selection_owner SELECTION FILE PIECE [--bound BYTES] [--silent]
//
// SELECTION is CLIPBOARD or PRIMARY. --bound states that lower bound of the size in the INCR
// property instead of the whole size; --silent owns the selection and answers nothing. Prints
// "owned" once it owns the selection, then for each transfer of the text "done BYTES" or
// "abandoned BYTES" (the reader destroyed its window once it had taken BYTES), and goes on until
// the selection is taken from it or it is killed.
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace {

xcb_connection_t* connection = nullptr;

xcb_atom_t atom(const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t found = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return found;
}

struct Transfer {
    bool active = false;
    xcb_window_t requestor = XCB_NONE;
    xcb_atom_t property = XCB_NONE;
    xcb_atom_t type = XCB_NONE;
    std::size_t sent = 0;
    std::size_t taken = 0; // what the reader has taken: the pieces it deleted
    bool ended = false;    // the empty piece is written
};

void notify(const xcb_selection_request_event_t& request, xcb_atom_t property)
{
    xcb_selection_notify_event_t notice{};
    notice.response_type = XCB_SELECTION_NOTIFY;
    notice.time = request.time;
    notice.requestor = request.requestor;
    notice.selection = request.selection;
    notice.target = request.target;
    notice.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notice));
}

void report(const char* what, std::size_t bytes)
{
    std::printf("%s %zu\n", what, bytes);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    std::ifstream file(argv[2], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const std::size_t piece = std::strtoull(argv[3], nullptr, 10);
    std::optional<std::uint32_t> bound;
    bool silent = false;
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bound") == 0 && i + 1 < argc)
            bound = std::uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (std::strcmp(argv[i], "--silent") == 0)
            silent = true;
    }

    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t selection = atom(argv[1]);
    const xcb_atom_t targets = atom("TARGETS");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const xcb_atom_t utf8Plain = atom("text/plain;charset=utf-8");
    const xcb_atom_t incr = atom("INCR");
    xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!owner || owner->owner != window)
        return 1;
    std::free(owner);
    std::printf("owned\n");
    std::fflush(stdout);

    Transfer transfer;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> held(event, &std::free);
        const int type = event->response_type & 0x7F;
        if ((type == 0 || type == XCB_DESTROY_NOTIFY) && transfer.active) {
            // The reader's window is gone: it gave the transfer up. A piece written just before
            // may have found the window still there, so the destruction itself is heard too.
            report("abandoned", transfer.taken);
            transfer = Transfer{};
        } else if (type == XCB_SELECTION_CLEAR) {
            return 0;
        } else if (type == XCB_SELECTION_REQUEST && !silent) {
            const auto& request = *reinterpret_cast<const xcb_selection_request_event_t*>(event);
            if (request.target == targets) {
                const xcb_atom_t offered[] = {targets, utf8, utf8Plain};
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                    request.property, XCB_ATOM_ATOM, 32, 3, offered);
                notify(request, request.property);
            } else if (request.target == utf8 || request.target == utf8Plain) {
                if (text.size() <= piece) {
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                        request.property, request.target, 8,
                                        std::uint32_t(text.size()), text.data());
                    notify(request, request.property);
                    report("done", text.size());
                } else {
                    const std::uint32_t events =
                        XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                    xcb_change_window_attributes(connection, request.requestor, XCB_CW_EVENT_MASK,
                                                 &events);
                    const std::uint32_t size = bound.value_or(std::uint32_t(text.size()));
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                        request.property, incr, 32, 1, &size);
                    notify(request, request.property);
                    transfer = Transfer{true, request.requestor, request.property, request.target};
                }
            } else {
                notify(request, XCB_NONE);
            }
        } else if (type == XCB_PROPERTY_NOTIFY && transfer.active) {
            const auto& change = *reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (change.window != transfer.requestor || change.atom != transfer.property ||
                change.state != XCB_PROPERTY_DELETE)
                continue;
            transfer.taken = transfer.sent;
            if (transfer.ended) {
                report("done", transfer.sent);
                const std::uint32_t none = 0;
                xcb_change_window_attributes(connection, transfer.requestor, XCB_CW_EVENT_MASK,
                                             &none);
                transfer = Transfer{};
            } else {
                const std::size_t length = std::min(piece, text.size() - transfer.sent);
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, transfer.requestor,
                                    transfer.property, transfer.type, 8, std::uint32_t(length),
                                    text.data() + transfer.sent);
                transfer.sent += length;
                transfer.ended = length == 0;
            }
        }
        xcb_flush(connection);
    }
    return 0;
}
