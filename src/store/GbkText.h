#pragma once

#include <QString>

namespace tolvane {

// The longest start of the text whose GBK form has at most maxBytes bytes (a Chinese character counts
// two): a text copied into a shorter field is cut there, never inside a character.
QString clipToGbkBytes(const QString &text, int maxBytes);

} // namespace tolvane
