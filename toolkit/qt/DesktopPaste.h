#pragma once
// What a paste or a drop brings into the edit area, as the document's bytes (the input rule),
// weighed against the memory available before the toolkit is let make a copy of it: a text
// the memory cannot take raises "Text exceeds memo capacity", and nothing is changed.
//
// On X11 another program's clipboard and selection are read by our own transfer
// (SelectionTransfer.h), which weighs each piece as it comes and stops once the text would not
// fit; Qt would fetch the whole of it, and make a UTF-16 string of it, before anything could
// weigh it. The edit area's own text, and every text on other platforms, comes through Qt,
// weighed before it is converted.
#include <QClipboard>

#include <cstddef>
#include <string>

class QMimeData;

namespace desktop_paste {

// The text on the clipboard (the middle button's selection, for QClipboard::Selection) for a
// paste into a document of documentLength bytes; empty when there is none.
std::string offeredBytes(QClipboard::Mode mode, std::size_t documentLength);
// A drop's text, likewise.
std::string droppedBytes(const QMimeData& data, std::size_t documentLength);
// Text that is already a string (typed, an input method's, our own clipboard's).
std::string bytesOfText(const QString& text, std::size_t documentLength);

} // namespace desktop_paste
