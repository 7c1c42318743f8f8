#pragma once

// The built-in web-mail logo: the bytes of a GIF89a of 200 x 40 pixels
// (postadmin/core/WebmailLogo.cpp, written by scripts/draw-pictures).
extern const unsigned char webmaillogo[];
extern const unsigned int webmaillogoSize;
