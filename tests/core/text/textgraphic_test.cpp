
TEST(TextGraphic, DrawingAPageRasterisesEachGlyphPlacementOnce) {
    std::string page;
    for (int i = 0; i < 40; ++i) page += "the hidden harbour keeper ";
    TTextGraphic* g =
        TTextGraphic::Create(page.c_str(), 600, 2000, 0, "fonts/default.mvec", 18, TColor(0, 0, 0, 1));
    std::vector<uint32_t> pixels(640 * 400);
    TPixelBuffer buffer;
    buffer.pixels = reinterpret_cast<unsigned char*>(pixels.data());
    buffer.width = 640;
    buffer.height = 400;
    buffer.pitch = 640 * 4;
    TQzMiniVecDraw* draw = TQzMiniVecDraw::GetInstance();
    draw->ClearCache();
    unsigned long before = draw->GetRasterisedCount();
    g->Draw(TVec2(0, 0), 2000, 1.0f, 0, 1.0f, &buffer);
    unsigned long first = draw->GetRasterisedCount() - before;
    // 13 distinct characters at no more than 4 x 4 sub-pixel phases, far fewer than the 1,040 drawn.
    EXPECT_LE(first, 13u * 16u);
    EXPECT_EQ(first, draw->GetCachedGlyphCount());
    g->Draw(TVec2(0, 0), 2000, 1.0f, 0, 1.0f, &buffer);
    EXPECT_EQ(before + first, draw->GetRasterisedCount());
    TTextGraphic::Destroy(g);
}
