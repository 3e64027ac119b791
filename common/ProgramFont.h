#ifndef PROGRAMFONT_H
#define PROGRAMFONT_H

// The program's font. Every window's pixel geometry was drawn for a UI font
// of Liberation Sans's metrics at 96 dots per inch, so the program brings
// that font and that resolution whatever the machine prefers.
class ProgramFont {
public:
    static constexpr int kDotsPerInch = 96;
    static constexpr int kPointSize = 9;

    // Before the QApplication is made: font point sizes are taken at 96 dots
    // per inch whatever the screen reports. True when it set that here.
    static bool fixDotsPerInch();
    // Once the QApplication exists: the application's font, with Chinese
    // glyphs from the CJK font, and the family the forms name mapped to it.
    // dpiFixedHere: what fixDotsPerInch returned.
    static void apply(bool dpiFixedHere);

    static const char* family();
    static const char* cjkFamily();
    static const char* formFamily();
};

#endif // PROGRAMFONT_H
