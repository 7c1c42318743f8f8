#pragma once

// The maker's values shown in the launcher's about box.
inline constexpr char vadminWebAddress[] = "https://www.example.org/vardo/";
inline constexpr char vadminCopyrightYears[] = "2003-2026";
inline constexpr char vadminCopyrightHolder[] = "The Vardo developers";
