/*
 * Reads an X selection over its own XCB connection and an invisible input-only window. convert
 * requests a target, and the owner's reply is awaited as a SelectionNotify naming that window. The
 * value is then read in pieces from the window's property. For INCR transfers, awaitNewValue waits
 * for each new value, and deleting the property lets the owner write the next piece. Each wait
 * polls the connection until a deadline, and event_ keeps the last event alive so a returned
 * notice stays valid until the next wait.
 */
#include "X11Selection.h"

#include "text/Error.h"

#include <poll.h>

#include <algorithm>
#include <cstring>

namespace {

// XCB replies and events are allocated with malloc and released with free, so each is held with
// free as its deleter.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> Owned<Reply> own(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

// The atoms of a list, a format-32 property's value, whatever its length.
constexpr std::uint32_t longestList = 1024; // 32-bit units

} // namespace

X11Selection::X11Selection(const char* displayName, const char* selection)
{
    int screenNumber = 0;
    // screenNumber receives the screen chosen by the display name.
    connection_.reset(xcb_connect(displayName, &screenNumber));
    if (xcb_connection_has_error(connection_.get()))
        throw skrivia::text::Error("Cannot open clipboard");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_.get()));
    // Advancing stops at the last screen, so a screen number beyond the count falls back to the
    // last one.
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    window_ = xcb_generate_id(connection_.get());
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // A 1 by 1 input-only window on that screen's root that listens only for property changes, so
    // PropertyNotify for the transfer property reaches it.
    xcb_create_window(connection_.get(), XCB_COPY_FROM_PARENT, window_, screens.data->root, 0, 0, 1,
                      1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    selection_ = atom(selection);
    // Each atom is interned once here; atom gives XCB_NONE when the server sends no reply.
    property_ = atom("SKRIVIA_SELECTION");
    incr_ = atom("INCR");
}

// The server destroys the window with the connection. It may drop requests that are still on
// their way when the connection closes, so the last deletion is made sure of first.
X11Selection::~X11Selection()
{
    // A round-trip reply comes only after the server has handled every earlier request, so waiting
    // for it confirms the deletion; the reply is freed at once.
    std::free(xcb_get_input_focus_reply(connection_.get(), xcb_get_input_focus(connection_.get()),
                                        nullptr));
}

xcb_atom_t X11Selection::atom(const char* name)
{
    // only_if_exists is 0, so the server creates the atom if it lacks it.
    const auto reply = own(xcb_intern_atom_reply(
        connection_.get(),
        xcb_intern_atom(connection_.get(), 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_NONE;
}

std::string X11Selection::nameOf(xcb_atom_t atom)
{
    const auto reply = own(xcb_get_atom_name_reply(
        connection_.get(), xcb_get_atom_name(connection_.get(), atom), nullptr));
    // A failed lookup gives an empty name.
    if (!reply)
        return {};
    return std::string(xcb_get_atom_name_name(reply.get()),
                       std::size_t(xcb_get_atom_name_name_length(reply.get())));
}

void X11Selection::convert(const std::string& target)
{
    // The target is interned on each call, and the owner is asked to write its value into our
    // property on our window. The flush sends the request now, since the wait that follows only
    // reads.
    xcb_convert_selection(connection_.get(), window_, selection_, atom(target.c_str()), property_,
                          XCB_CURRENT_TIME);
    xcb_flush(connection_.get());
}

X11Selection::Event X11Selection::nextEvent(std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // Queued events are taken first without blocking; the socket is waited on only when none
        // is queued.
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection_.get()))
            return Event(event, &std::free);
        if (xcb_connection_has_error(connection_.get()))
            return Event(nullptr, &std::free);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Event(nullptr, &std::free);
        pollfd readable{xcb_get_file_descriptor(connection_.get()), POLLIN, 0};
        ::poll(&readable, 1, int(std::min<std::chrono::milliseconds::rep>(left.count(), 1000)));
    }
}

template <typename Notice, typename Matches>
const Notice* X11Selection::awaitEvent(std::uint8_t type, std::chrono::milliseconds timeout,
                                       Matches matches)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Each new event replaces event_ and frees the one before, so non-matching events are dropped
    // and a returned pointer lives until the next wait.
    while ((event_ = nextEvent(deadline))) {
        const auto* event = reinterpret_cast<const Notice*>(event_.get());
        // The high bit of response_type marks an event sent by another client, so it is masked off
        // before the type is compared.
        if ((event_->response_type & 0x7F) == type && matches(*event))
            return event;
    }
    return nullptr;
}

SelectionSource::Answer X11Selection::awaitAnswer(std::chrono::milliseconds timeout)
{
    const auto* notice = awaitEvent<xcb_selection_notify_event_t>(
        XCB_SELECTION_NOTIFY, timeout, [this](const xcb_selection_notify_event_t& event) {
            // Only a notice for our window and our selection counts.
            return event.requestor == window_ && event.selection == selection_;
        });
    if (!notice)
        return Answer::TimedOut;
    // A notice with no property means the owner refused the target.
    return notice->property == XCB_NONE ? Answer::Refused : Answer::Written;
}

SelectionSource::Answer X11Selection::awaitNewValue(std::chrono::milliseconds timeout)
{
    const auto* notice = awaitEvent<xcb_property_notify_event_t>(
        XCB_PROPERTY_NOTIFY, timeout, [this](const xcb_property_notify_event_t& event) {
            // Only a new value on our transfer property counts; the notice sent when it is deleted
            // is skipped.
            return event.window == window_ && event.atom == property_ &&
                   event.state == XCB_PROPERTY_NEW_VALUE;
        });
    return notice ? Answer::Written : Answer::TimedOut;
}

SelectionSource::Property X11Selection::property()
{
    // A zero-length read returns the type, with the full size in bytes_after, without fetching any
    // data.
    const auto reply = own(xcb_get_property_reply(
        connection_.get(),
        xcb_get_property(connection_.get(), 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        nullptr));
    if (!reply || reply->type == XCB_NONE)
        return {};
    // INCR is reported by that name without a lookup, and any other type by its atom name, along
    // with the size.
    return {reply->type == incr_ ? std::string("INCR") : nameOf(reply->type), reply->bytes_after};
}

std::string X11Selection::read(std::size_t offset, std::size_t length)
{
    // The request counts offset and length in 32-bit units, so the length is rounded up: 10 bytes
    // at offset 8 asks for 3 units from unit 2, and the result is cut back to 10 bytes.
    const auto units = std::uint32_t((length + 3) / 4);
    const auto reply = own(xcb_get_property_reply(
        connection_.get(),
        xcb_get_property(connection_.get(), 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY,
                         std::uint32_t(offset / 4), units),
        nullptr));
    if (!reply)
        return {};
    const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    // The value length counts items of the property's format (8, 16 or 32 bits), so it is scaled
    // to bytes.
    const auto bytes =
        std::size_t(xcb_get_property_value_length(reply.get())) * (reply->format / 8);
    return std::string(value, std::min(bytes, length));
}

std::vector<std::string> X11Selection::atomNames()
{
    const auto reply = own(xcb_get_property_reply(
        connection_.get(),
        xcb_get_property(connection_.get(), 0, window_, property_, XCB_ATOM_ATOM, 0, longestList),
        nullptr));
    std::vector<std::string> names;
    // A missing reply, or a format other than 32, gives an empty list.
    if (!reply || reply->format != 32)
        return names;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get());
    for (int i = 0; i < count; ++i)
        names.push_back(nameOf(atoms[i]));
    return names;
}

void X11Selection::deleteProperty()
{
    // The flush sends the deletion at once, since the owner waits for it before writing its next
    // piece.
    xcb_delete_property(connection_.get(), window_, property_);
    xcb_flush(connection_.get());
}

// The owner writes its next piece once the property is deleted; with the window gone, that
// write fails, and the owner gives the transfer up.
void X11Selection::abandon()
{
    xcb_delete_property(connection_.get(), window_, property_);
    const std::uint32_t none = 0;
    // The event mask is cleared so no further property events are delivered before the window is
    // destroyed.
    xcb_change_window_attributes(connection_.get(), window_, XCB_CW_EVENT_MASK, &none);
    xcb_destroy_window(connection_.get(), window_);
    xcb_flush(connection_.get());
}
