#pragma once

class SimEngine;

// The SMTP server: the one row of SMTP service settings ("Smtp", whose
// columns other areas share), relay control ("Antispam"), abuse limits
// ("Antibombing"), the relay server ("Relay") and the delivery reports'
// language ("Misc"."ReportLanguage"), each with one sample row. Their
// integers are signed 32-bit values: a write outside that range is refused
// as illegal.
void installSmtp(SimEngine &engine);
