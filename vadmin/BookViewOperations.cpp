/*
 * Holds one static pointer to the current view; destroying a view already replaced leaves its
 * successor registered.
 */
#include "BookViewOperations.h"

BookViewOperations* BookViewOperations::s_current = nullptr;

BookViewOperations::~BookViewOperations()
{
    if (s_current == this)
        s_current = nullptr;
}

BookViewOperations* BookViewOperations::current()
{
    return s_current;
}

void BookViewOperations::setCurrent(BookViewOperations* view)
{
    s_current = view;
}
