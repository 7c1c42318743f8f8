#pragma once

class VTab;

// The bookkeeping of a page of a tab container.
class VTabPage
{
public:
    enum PageState { NotLoaded = 0, Loading = 1, Loaded = 2 };

    virtual ~VTabPage() = default;

    VTab *m_tab = nullptr;
    int m_pageState = NotLoaded;
};
