#pragma once

class SimEngine;

// The attachment filter: its ordered rules ("AttachFilter") and the one
// row of options for a message whose attachment was blocked
// ("AttachFilterAction"), with sample rows for both.
void installAttachmentFilter(SimEngine &engine);
