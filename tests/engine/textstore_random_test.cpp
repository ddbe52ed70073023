// The text store against a plain model: a byte string with a style per byte,
// paragraph lengths and location positions, through thousands of random edits.
#include <random>

#include "engine/styles.h"
#include "engine_fixture.h"
#include "layout/paragraphs.h"

namespace {

struct Oracle {
    std::string text;
    std::vector<uint16_t> colour;   // the style of every byte
    std::vector<long> paraLen;
    long docLoc[DOC_LOCATIONS];     // -1: the location is empty
    long chainLoc[3];
};

struct TextStoreModel : EngineTest {
    Oracle o;
    Location chain[3];
    std::mt19937 rng{12345};

    long Rand(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); }

    void SeedFromDocument()
    {
        o.text = ChainText(doc);
        o.colour.assign(o.text.size(), 1);
        o.paraLen.clear();
        for (Paragraph *p = doc->firstPara; p; p = p->next) o.paraLen.push_back(p->length);
        for (int i = 0; i < DOC_LOCATIONS; i++) PlaceDocLocation(i, Rand(0, long(o.text.size()) - 1));
        PlaceChain();
    }
    void PlaceDocLocation(int i, long pos)
    {
        doc->locs[i] = LocationAt(doc, pos);
        o.docLoc[i] = pos;
    }
    void PlaceChain()
    {
        for (int i = 0; i < 3; i++) {
            o.chainLoc[i] = Rand(0, long(o.text.size()) - 1);
            chain[i] = LocationAt(doc, o.chainLoc[i]);
            chain[i].link = i < 2 ? &chain[i + 1] : nullptr;
        }
    }
    // The paragraph number and index of a byte of the model.
    std::pair<size_t, long> ParaOf(long pos) const
    {
        long base = 0;
        for (size_t i = 0; i < o.paraLen.size(); i++) {
            if (pos < base + o.paraLen[i]) return {i, pos - base};
            base += o.paraLen[i];
        }
        return {o.paraLen.size(), 0};
    }
    long ParaStart(size_t n) const
    {
        long base = 0;
        for (size_t i = 0; i < n; i++) base += o.paraLen[i];
        return base;
    }

    void Check(const std::string &step)
    {
        SCOPED_TRACE(step);
        ASSERT_EQ(ChainText(doc), o.text);
        // Blocks: never empty, never fuller than four bytes short.
        for (MemoryBlock *b = doc->firstBlock; b; b = b->next) {
            ASSERT_GT(UsedBytes(b), 0u);
            ASSERT_GE(b->free, BLOCK_MINFREE);
        }
        // Paragraphs: their ranges, lengths, end bytes and style runs.
        size_t n = 0;
        long base = 0;
        for (Paragraph *p = doc->firstPara; p; p = p->next, n++) {
            ASSERT_LT(n, o.paraLen.size());
            ASSERT_EQ(long(p->length), o.paraLen[n]) << "paragraph " << n;
            ASSERT_EQ(GlobalPos(doc, p->firstBlock, p->firstOffset), base) << "paragraph " << n;
            ASSERT_EQ(GlobalPos(doc, p->lastBlock, p->lastOffset), base + o.paraLen[n] - 1) << "paragraph " << n;
            ASSERT_TRUE(ENDLINE(uint8_t(o.text[base + o.paraLen[n] - 1])));
            ASSERT_NE(p->firstRun, nullptr);
            ASSERT_EQ(p->firstRun->start, 0u);
            for (TextStyle *r = p->firstRun->next; r; r = r->next) {
                ASSERT_GT(r->start, r->prev->start) << "paragraph " << n;
                ASSERT_LT(long(r->start), o.paraLen[n]);
            }
            // Every byte but the final line ends has the style the model says.
            long limit = o.paraLen[n] - 1;
            while (limit > 0 && ENDLINE(uint8_t(o.text[base + limit - 1]))) limit--;
            for (long i = 0; i < limit; i++)
                ASSERT_EQ(RunAt(p, uint32_t(i))->colour, o.colour[base + i]) << "paragraph " << n << " byte " << i;
            // The final line ends show nothing: their style is whatever tidying left.
            for (long i = limit; i < o.paraLen[n]; i++) o.colour[base + i] = RunAt(p, uint32_t(i))->colour;
            base += o.paraLen[n];
        }
        ASSERT_EQ(n, o.paraLen.size());
        // Locations: on the same logical byte, with its paragraph, index and run.
        auto checkLoc = [&](const Location &l, long pos, const std::string &what) {
            if (pos < 0) return;
            ASSERT_EQ(GlobalPos(doc, l.block, l.offset), pos) << what;
            auto [pn, index] = ParaOf(pos);
            Paragraph *p = doc->firstPara;
            for (size_t i = 0; i < pn; i++) p = p->next;
            ASSERT_EQ(l.para, p) << what;
            ASSERT_EQ(long(l.index), index) << what;
            // Its run covers the byte, or ends right in front of it (after a
            // deletion the location keeps the style of the text before).
            ASSERT_NE(l.run, nullptr) << what;
            ASSERT_LE(l.run->start, l.index) << what;
            if (l.run->next) {
                ASSERT_GE(l.run->next->start, l.index) << what;
            }
            bool inList = false;
            for (TextStyle *r = p->firstRun; r; r = r->next) inList |= r == l.run;
            ASSERT_TRUE(inList) << what;
        };
        for (int i = 0; i < DOC_LOCATIONS; i++) checkLoc(doc->locs[i], o.docLoc[i], "location " + std::to_string(i));
        for (int i = 0; i < 3; i++) checkLoc(chain[i], o.chainLoc[i], "chain location " + std::to_string(i));
    }

    std::string RandomBytes(long n)
    {
        static const char pool[] = "abcdefghij KLMNOP\t.,\xe1\xc8\xa0\x14\x18";
        std::string s;
        for (long i = 0; i < n; i++) s += Rand(0, 40) == 0 ? '\n' : pool[Rand(0, sizeof pool - 2)];
        return s;
    }

    void Insert()
    {
        long pos = Rand(0, long(o.text.size()) - 1);
        long n = Rand(0, 30) == 0 ? Rand(300, 9000) : Rand(1, 6);
        std::string bytes = RandomBytes(n);
        int tie = int(Rand(0, 1));
        // Insert at the cursor itself or at a working copy of some position.
        bool atCursor = Rand(0, 2) == 0;
        if (atCursor) pos = o.docLoc[LOC_CURSOR];
        Location work = LocationAt(doc, pos);
        Location *at = atCursor ? &doc->locs[LOC_CURSOR] : &work;
        uint16_t style = at->run->colour;   // the new bytes join the location's run
        ASSERT_EQ(InsertInBlock(doc, at, reinterpret_cast<const uint8_t *>(bytes.data()), uint32_t(n), 0,
                                DOC_LOCATIONS, &chain[0], tie),
                  1);
        o.text.insert(size_t(pos), bytes);
        o.colour.insert(o.colour.begin() + pos, size_t(n), style);
        o.paraLen[ParaOf(pos).first] += n;
        for (int i = 0; i < DOC_LOCATIONS; i++)
            if (o.docLoc[i] >= 0 && (o.docLoc[i] > pos || (o.docLoc[i] == pos && i == LOC_CURSOR))) o.docLoc[i] += n;
        for (long &c : o.chainLoc)
            if (c > pos || (c == pos && !tie)) c += n;
        Check("insert " + std::to_string(n) + " at " + std::to_string(pos));
    }

    void Delete()
    {
        long pos = Rand(0, long(o.text.size()) - 1);
        auto [pn, index] = ParaOf(pos);
        long room = o.paraLen[pn] - 1 - index;   // the paragraph end stays
        if (room <= 0) return;
        long n = Rand(0, 20) == 0 ? Rand(1, room) : Rand(1, std::min(room, 8L));
        bool hard = Rand(0, 3) == 0;
        Location at = LocationAt(doc, pos);
        DeleteInBlock(doc, &at, uint32_t(n), DOC_LOCATIONS, &chain[0], int(hard));
        long kept = 0;
        for (long i = 0; i < n; i++) kept += !hard && ENDLINE(uint8_t(o.text[pos + i]));
        uint16_t last = o.colour[pos + n - 1];
        o.text.replace(size_t(pos), size_t(n), std::string(size_t(kept), '\n'));
        o.colour.erase(o.colour.begin() + pos, o.colour.begin() + pos + n);
        o.colour.insert(o.colour.begin() + pos, size_t(kept), last);
        long h = n - kept;
        o.paraLen[pn] -= h;
        auto move = [&](long &c) {
            if (c < 0 || c < pos) return;
            c = c < pos + n ? pos : c - h;
        };
        for (long &c : o.docLoc) move(c);
        for (long &c : o.chainLoc) move(c);
        Check("delete " + std::to_string(n) + " at " + std::to_string(pos) + (hard ? " hard" : ""));
        // Refilling leaves no block of the edit with more than the refill limit
        // free, but the last one that gave bytes.
        MemoryBlock *lastChanged = nullptr;
        for (MemoryBlock *b = doc->firstBlock; b; b = b->next)
            if (b->changed) lastChanged = b;
        for (MemoryBlock *b = doc->firstBlock; b; b = b->next)
            if (b->changed && b->next && b != lastChanged) {
                ASSERT_LE(b->free, BLOCK_REFILL);
            }
    }

    void Split()
    {
        long pos = Rand(0, long(o.text.size()) - 1);
        int pageBreak = Rand(0, 5) == 0;
        Location at = LocationAt(doc, pos);
        ASSERT_EQ(SplitParagraph(doc, &at, nullptr, pageBreak, 0, 0), 1);
        auto [pn, index] = ParaOf(pos);
        uint16_t style = o.colour[pos];
        o.text.insert(size_t(pos), 1, pageBreak ? '\f' : '\n');
        o.colour.insert(o.colour.begin() + pos, style);
        long total = o.paraLen[pn] + 1;
        o.paraLen[pn] = index + 1;
        o.paraLen.insert(o.paraLen.begin() + long(pn) + 1, total - (index + 1));
        for (int i = 0; i < DOC_LOCATIONS; i++)
            if (o.docLoc[i] >= 0 && (o.docLoc[i] > pos || (o.docLoc[i] == pos && i == LOC_CURSOR))) o.docLoc[i]++;
        PlaceChain();   // splitting corrects the document's locations only
        Check("split at " + std::to_string(pos));
    }

    void Join()
    {
        if (o.paraLen.size() < 2) return;
        size_t pn = size_t(Rand(0, long(o.paraLen.size()) - 2));
        Paragraph *p = doc->firstPara;
        for (size_t i = 0; i < pn; i++) p = p->next;
        JoinTwoParagraphs(doc, p, nullptr, nullptr, &chain[0]);
        o.paraLen[pn] += o.paraLen[pn + 1];
        o.paraLen.erase(o.paraLen.begin() + long(pn) + 1);
        Check("join " + std::to_string(pn));
    }

    void Restyle()
    {
        long pos = Rand(0, long(o.text.size()) - 1);
        Location at = LocationAt(doc, pos);
        if (at.index == at.run->start || LastParaChar(&at)) return;
        auto *run = static_cast<TextStyle *>(InitStructure(KIND_TEXTSTYLE, at.run));
        ASSERT_NE(run, nullptr);
        run->colour = uint16_t(Rand(1, 4));
        AddNewTextStyle(doc, &at, run, 1);
        // Bytes up to the next run take the new style; locations there follow it.
        auto [pn, index] = ParaOf(pos);
        long end = ParaStart(pn) + (run->next ? long(run->next->start) : o.paraLen[pn]);
        for (long i = pos; i < end; i++) o.colour[i] = run->colour;
        // Locations in the split run at or after the split follow the new run.
        auto follow = [&](Location &l) {
            if (l.block && l.para == at.para && l.run == run->prev && l.index >= at.index) l.run = run;
        };
        for (Location &l : doc->locs) follow(l);
        for (Location &l : chain) follow(l);
        Check("restyle at " + std::to_string(pos));
    }
};

TEST_F(TextStoreModel, RandomEditsKeepTextParagraphsRunsAndLocations)
{
    AppendText(doc, RandomBytes(20000));
    SeedFromDocument();
    Check("start");
    for (int step = 0; step < 4000 && !HasFatalFailure(); step++) {
        switch (Rand(0, 9)) {
        case 0: case 1: case 2: case 3: Insert(); break;
        case 4: case 5: case 6: Delete(); break;
        case 7: Split(); break;
        case 8: Join(); break;
        case 9: Restyle(); break;
        }
        // Now and then a location jumps elsewhere, as the cursor does.
        if (Rand(0, 20) == 0) PlaceDocLocation(int(Rand(0, DOC_LOCATIONS - 1)), Rand(0, long(o.text.size()) - 1));
    }
}

}  // namespace
