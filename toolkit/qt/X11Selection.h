#pragma once
// One selection of the X server (CLIPBOARD or PRIMARY) read as SelectionTransfer.h reads it,
// over a connection and a window of its own. Qt's connection is not used: Qt reads its events
// on a thread of its own, and would take the owner's answers before this could wait for them.
// A wait blocks the window, as Qt's own reading of the clipboard does, for at most the
// time-out of each step.
#include "SelectionTransfer.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class X11Selection final : public SelectionSource {
public:
    // On the display named (nullptr: $DISPLAY); raises "Cannot open clipboard" where it cannot be
    // reached.
    X11Selection(const char* displayName, const char* selection);
    ~X11Selection();
    X11Selection(const X11Selection&) = delete;
    X11Selection& operator=(const X11Selection&) = delete;

    void convert(const std::string& target) override;
    Answer awaitAnswer(std::chrono::milliseconds timeout) override;
    Answer awaitNewValue(std::chrono::milliseconds timeout) override;
    Property property() override;
    std::string read(std::size_t offset, std::size_t length) override;
    std::vector<std::string> atomNames() override;
    void deleteProperty() override;
    void abandon() override;

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
    };
    using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

    xcb_atom_t atom(const char* name);
    std::string nameOf(xcb_atom_t atom);
    // The next event before the deadline; none when the time is up or the connection broke.
    Event nextEvent(std::chrono::steady_clock::time_point deadline);
    // The first event of the type that matches, within the time; the others are passed over.
    template <typename Notice, typename Matches>
    const Notice* awaitEvent(std::uint8_t type, std::chrono::milliseconds timeout, Matches matches);

    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t selection_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
    xcb_atom_t incr_ = XCB_NONE;
    Event event_{nullptr, &std::free}; // the last one awaited
};
