#pragma once
// The caret moves that need no layout: by character, where CR LF is one step, and by word. Each
// takes an offset outside any CR LF pair and returns one. What a word is the platform's rule
// says (WordClass.h), unless another is given.
#include "Document.h"
#include "Positions.h"
#include "WordClass.h"

namespace skrivia::edit {

ByteOffset nextCharacter(const Document& document, ByteOffset offset);
ByteOffset previousCharacter(const Document& document, ByteOffset offset);

// Ctrl+Right: past the rest of the word (or run of punctuation) and the spaces after it; a
// line break is a stop of its own, so the move goes no further than the next line's start.
ByteOffset nextWordStart(const Document& document, ByteOffset offset,
                         const WordClasses& classes = platformWordClasses);
// The same, going no further than limit: a word longer than that ends there.
ByteOffset nextWordStart(const Document& document, ByteOffset offset, ByteOffset limit,
                         const WordClasses& classes = platformWordClasses);

// Ctrl+Left: back over spaces, then to the start of the word or run of punctuation before
// them; the spaces that indent a line stop at its start, and from the start of a line the move
// goes to the end of the line before.
ByteOffset previousWordStart(const Document& document, ByteOffset offset,
                             const WordClasses& classes = platformWordClasses);
// The same, going back no further than limit.
ByteOffset previousWordStart(const Document& document, ByteOffset offset, ByteOffset limit,
                             const WordClasses& classes = platformWordClasses);

// Double-click: the word, run of punctuation or run of spaces that holds the byte at offset, or
// the one before it at the end of a line; nothing (an empty selection) at a line break.
Selection wordAround(const Document& document, ByteOffset offset,
                     const WordClasses& classes = platformWordClasses);

// A drag that began with a double-click extends by whole words: from the word first taken to
// the word under the pointer at offset, whichever way the pointer goes.
Selection wordDragTo(const Document& document, const Selection& firstWord, ByteOffset offset,
                     const WordClasses& classes = platformWordClasses);

} // namespace skrivia::edit
