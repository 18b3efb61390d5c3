#pragma once
// A soft key's caption as the live test reads it off the screen: the box of its ink (the text's pixels on the
// key's face), held against Qt's own drawing of the caption's text and of its cut forms.
#include <string>

#include "gui_live/screen_image.h"

namespace orbel::live {

// Ink: this far in luminance from the face (the bevel's and the second line's box's shades are
// nearer to it).
inline constexpr int kCaptionInkContrast = 80;

// The ink of the caption on a key (its first line of text from the top; the second line's box
// below it left out): its box in screen coordinates, empty when the key shows no text.
ScreenRect CaptionInk(const ScreenImage& image, ScreenRect key);

// The box (width and height) of the ink of `text` drawn by Qt in the keys' font family at
// `pixelSize`, black on a key's face.
ScreenRect DrawnTextInk(const std::string& text, int pixelSize);

// What an ink box reads as: of `caption` and its cut forms (its first characters), drawn at any
// size a key uses, the text whose ink is nearest in width and height.
std::string CaptionReading(ScreenRect ink, const std::string& caption);

}  // namespace orbel::live
