/*
 * Fixes the swatch size, so callers choose just the colour.
 */
#include "GListBoxItemGraph.h"

GListBoxItemGraph::GListBoxItemGraph(const QColor &color) : CColorItem(color, Width, Height)
{
}
