// Layers on a shared bitmap: clipping by what lies in front, smart layers keeping
// their contents, simple layers' damage, installed clip regions, the band layer.
#include <gtest/gtest.h>

#include "platform/layers.h"
#include "printing/bandlayer.h"

namespace {

struct Layers : ::testing::Test {
    BitMap *bm = nullptr;
    Layer_Info *li = nullptr;
    void SetUp() override
    {
        bm = AllocBitMap(100, 80, 3, BMF_CLEAR, nullptr);
        li = NewLayerInfo();
        ASSERT_TRUE(bm && li);
    }
    void TearDown() override
    {
        while (li->top) DeleteLayer(0, li->top);
        DisposeLayerInfo(li);
        FreeBitMap(bm);
    }
    int PenAt(int x, int y)
    {
        RastPort rp;
        InitRastPort(&rp);
        rp.bitMap = bm;
        return ReadPixel(&rp, x, y);
    }
    static void Fill(Layer *l, uint8_t pen)
    {
        SetAPen(l->rp, pen);
        RectFill(l->rp, 0, 0, l->bounds.maxX - l->bounds.minX, l->bounds.maxY - l->bounds.minY);
    }
};

TEST_F(Layers, DrawingIsClippedToWhatShows)
{
    Layer *back = CreateUpfrontLayer(li, bm, 0, 0, 59, 39, LAYERSIMPLE, nullptr);
    Layer *front = CreateUpfrontLayer(li, bm, 30, 20, 89, 69, LAYERSIMPLE, nullptr);
    ASSERT_TRUE(back && front);
    Fill(front, 2);
    Fill(back, 5);   // everywhere in its box, but only its uncovered part shows
    EXPECT_EQ(PenAt(10, 10), 5);
    EXPECT_EQ(PenAt(40, 30), 2);   // covered by the front layer
    EXPECT_EQ(PenAt(59, 19), 5);
    EXPECT_EQ(PenAt(95, 75), 0);   // outside both
    // Layer coordinates start at the layer's corner.
    SetAPen(front->rp, 7);
    WritePixel(front->rp, 0, 0);
    EXPECT_EQ(PenAt(30, 20), 7);
}

TEST_F(Layers, SimpleLayersRecordWhatBecomesVisibleAgain)
{
    Layer *back = CreateUpfrontLayer(li, bm, 0, 0, 59, 39, LAYERSIMPLE, nullptr);
    Layer *front = CreateUpfrontLayer(li, bm, 30, 20, 89, 69, LAYERSIMPLE, nullptr);
    Fill(back, 5);
    Fill(front, 2);
    EXPECT_EQ(back->flags & LAYERREFRESH, 0u);
    DeleteLayer(0, front);
    EXPECT_NE(back->flags & LAYERREFRESH, 0u);
    EXPECT_EQ(PenAt(40, 30), 0);   // cleared, to be drawn again
    // The damage is the part that was covered, in the layer's coordinates.
    EXPECT_TRUE(RegionHasPoint(back->damageList, 30, 20));
    EXPECT_TRUE(RegionHasPoint(back->damageList, 59, 39));
    EXPECT_FALSE(RegionHasPoint(back->damageList, 29, 20));
    // While updating only the damage is drawn.
    BeginUpdate(back);
    Fill(back, 6);
    EndUpdate(back, 1);
    EXPECT_EQ(PenAt(40, 30), 6);
    EXPECT_EQ(PenAt(10, 10), 5);
    EXPECT_EQ(back->flags & LAYERREFRESH, 0u);
    EXPECT_EQ(back->damageList->count, 0u);
}

TEST_F(Layers, SmartLayersKeepTheirContentsWhileCovered)
{
    Layer *back = CreateUpfrontLayer(li, bm, 0, 0, 59, 39, LAYERSMART, nullptr);
    Fill(back, 4);
    Layer *front = CreateUpfrontLayer(li, bm, 30, 20, 89, 69, LAYERSIMPLE, nullptr);
    Fill(front, 2);
    ComposeLayers(li);
    EXPECT_EQ(PenAt(10, 10), 4);
    EXPECT_EQ(PenAt(40, 30), 2);
    SetAPen(back->rp, 3);
    WritePixel(back->rp, 40, 30);   // drawn under the front layer
    DeleteLayer(0, front);
    ComposeLayers(li);
    EXPECT_EQ(PenAt(41, 31), 4);
    EXPECT_EQ(PenAt(40, 30), 3);
    EXPECT_EQ(back->damageList->count, 0u);
}

TEST_F(Layers, AnInstalledRegionClipsFurther)
{
    Layer *l = CreateUpfrontLayer(li, bm, 10, 10, 69, 59, LAYERSIMPLE, nullptr);
    Region *r = NewRegion();
    Rectangle box{0, 0, 9, 9};
    OrRectRegion(r, &box);
    EXPECT_EQ(InstallClipRegion(l, r), nullptr);
    Fill(l, 5);
    EXPECT_EQ(PenAt(15, 15), 5);
    EXPECT_EQ(PenAt(25, 25), 0);
    EXPECT_EQ(InstallClipRegion(l, nullptr), r);
    Fill(l, 6);
    EXPECT_EQ(PenAt(25, 25), 6);
    DisposeRegion(r);
}

TEST_F(Layers, DepthArrangingChangesWhatShows)
{
    Layer *a = CreateUpfrontLayer(li, bm, 0, 0, 49, 49, LAYERSMART, nullptr);
    Layer *b = CreateUpfrontLayer(li, bm, 25, 25, 74, 74, LAYERSMART, nullptr);
    Fill(a, 1);
    Fill(b, 2);
    ComposeLayers(li);
    EXPECT_EQ(PenAt(30, 30), 2);
    UpfrontLayer(0, a);
    ComposeLayers(li);
    EXPECT_EQ(PenAt(30, 30), 1);
    BehindLayer(0, a);
    ComposeLayers(li);
    EXPECT_EQ(PenAt(30, 30), 2);
    MoveLayer(0, b, 30, 0);   // b now 55..104 wide: clipped by the bitmap's edge
    ComposeLayers(li);
    EXPECT_EQ(PenAt(30, 30), 1);
}

TEST(BandLayer, TheDrawingLayerIsMadeAndFreedWholly)
{
    ASSERT_EQ(CreateLayer(nullptr, 800, 144, 8, 0), 1);
    ASSERT_NE(ShowLayer, nullptr);
    EXPECT_EQ(ShowBitMap->depth, 8);   // the screen's depth: pens above 7 survive
    SetAPen(ShowLayer->rp, 200);
    WritePixel(ShowLayer->rp, 799, 143);
    EXPECT_EQ(ReadPixel(ShowLayer->rp, 799, 143), 200);
    FreeLayer(nullptr, 800, 144, 8, 0);
    EXPECT_EQ(ShowLayer, nullptr);
    EXPECT_EQ(ShowBitMap, nullptr);
    FreeLayer(nullptr, 800, 144, 8, 0);   // nothing there: safe
}

}  // namespace
