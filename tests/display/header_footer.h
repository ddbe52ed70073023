// A header and a footer given to a document as their editing leaves them: each text
// swapped in, written, swapped out again, and the document formatted and drawn anew.
#pragma once
#include <gtest/gtest.h>

#include "display/view.h"
#include "layout/document.h"
#include "platform/codepage.h"
#include "tests/engine/engine_fixture.h"

inline void AddHeaderAndFooter(Document *doc, const char *headerUtf8, const char *footerUtf8)
{
    for (int header : {1, 0}) {
        ASSERT_EQ(ExchangeDocHeader(doc, 0, header, 0), 1);
        AppendText(doc, Utf8ToCodePage(header ? headerUtf8 : footerUtf8));
        ASSERT_EQ(ExchangeDocHeader(doc, 1, header, 0), 1);
    }
    ReformatDoc(doc, 1, 1, 0);
    ASSERT_TRUE(doc->header.exists && doc->footer.exists);
}
