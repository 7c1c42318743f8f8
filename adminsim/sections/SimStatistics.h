#pragma once

class SimEngine;

// Statistics: the one "Stats" row of the server's 63 counters since its
// last start (messages, volumes, failures, antivirus and spam checks and
// the counters of the server's components), all 64-bit integers.
void installStatistics(SimEngine &engine);
