#pragma once

#include <QString>

// Stored texts as documents draw them. A name, note or address comes from the user or
// from an imported file: a control character must never act on a printer or a page, and
// a bidirectional override inside a customer's name would draw the text after it
// reversed (another folio, another amount).
namespace TextoDocumento {

// C0 controls, DEL and C1 controls.
bool esControl(char32_t c);
// The bidirectional embeddings, overrides and isolates: U+202A–U+202E, U+2066–U+2069.
bool esControlBidi(char32_t c);

// The text with every control character as a space and the bidirectional controls gone;
// line breaks stay (a CR LF or a lone CR as one line feed) when `conSaltos`.
QString limpio(const QString &texto, bool conSaltos = true);

} // namespace TextoDocumento
