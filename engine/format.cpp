// The working layout. Breaking and pagination are recorded calls until the
// formatter is in place.
#include "engine/format.h"

#include <string>
#include <utility>

#include "engine/standin.h"

// Derives a page's margins in the document's one working layout, while the two formatting calls
// only record themselves and return 1. A nonzero page rebuilds that layout from the document's
// own, so exchanges never accumulate and earlier returned pointers see the new page.
PageLayout *ConvertLayout(Document *doc, uint32_t page)
{
    if (page == 0) return &doc->workLayout;
    doc->currentPage = page;
    PageLayout &w = doc->workLayout;
    w = doc->layout;
    bool keep = true;
    if (doc->layout.mirrored) {
        bool odd = page % 2 == 1;
        // With firstRight set, page 1 keeps its margins and page 2 exchanges them.
        keep = doc->layout.firstRight ? odd : !odd;
        if (!keep) std::swap(w.left, w.right);
    }
    w.firstRight = keep;
    return &w;
}

int FormatLines(Document *, Location *start, const FormatFlags &f)
{
    RecordCall("FormatLines index " + std::to_string(start ? start->index : 0) + " count " + std::to_string(f.count));
    return 1;
}

int ReformatFromLineBefore(Document *, const Location *loc)
{
    RecordCall("ReformatFromLineBefore index " + std::to_string(loc->index));
    return 1;
}
