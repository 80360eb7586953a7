#pragma once
// Where the edit area's accessibility events go: to Qt's bridge (QAccessible), and only while an
// assistive tool listens, so that nothing is built for nobody. A test hears them instead by
// giving a recorder of its own, since the offscreen platform has no bridge to make active.
class QAccessibleEvent;

using AccessibilityEventSink = void (*)(QAccessibleEvent* event);

bool assistiveToolsListen();
void tellAssistiveTools(QAccessibleEvent& event);
// nullptr gives the events to Qt's bridge again.
void recordAccessibilityEventsIn(AccessibilityEventSink sink);
