#include "TreeOnlyWindow.h"

#include "FMainTree.h"

TreeOnlyWindow::TreeOnlyWindow(QWidget *parent)
    : FWindow(parent)
{
    // Tests of the tree alone watch its selection; no window is built for it.
    disconnect(m_lvMainTree, &FMainTree::signalSelectionChanged, this, nullptr);
}
