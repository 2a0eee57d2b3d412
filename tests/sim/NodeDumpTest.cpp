// The dump's nodes: each node's rectangle on the canvas, and where a text's letters land once
// fitted or wrapped.
#include "ScriptFixture.hpp"

namespace {

struct NodeDumpTest : ScriptFixture {};

TEST_F(NodeDumpTest, TheWarningBeforeAPrestigeWrapsAtAReadableSizeInsideItsRectangle) {
    auto dumps = Run(R"({"cmd":"advance","seconds":3}
{"cmd":"dev","action":"set_gold","value":1234}
{"cmd":"dev","action":"open_prestige"}
{"cmd":"advance","seconds":1}
{"cmd":"tap","node":"Canvas/PrestigePanel/Window/GunsView/DestroyButton"}
{"cmd":"advance","seconds":1}
{"cmd":"dump","nodes":"Canvas/AreYouSurePanel"})");
    ASSERT_EQ(dumps.size(), 1u);
    const nlohmann::json& nodes = dumps[0]["nodes"];
    const nlohmann::json& text = nodes.at("Canvas/AreYouSurePanel/Window/Text");
    ASSERT_TRUE(text["active"].get<bool>());
    // The label's box: 540 x 140 units, centred across the canvas.
    const auto rect = text["rect"].get<std::vector<float>>();
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_FLOAT_EQ(rect[0], (720 - 540) / 2.f);
    EXPECT_FLOAT_EQ(rect[2], 540);
    EXPECT_FLOAT_EQ(rect[3], 140);
    const nlohmann::json& drawn = text["text"]["drawn"];
    EXPECT_GE(drawn["lines"].get<int>(), 2);
    EXPECT_GE(drawn["size"].get<float>(), 19.2f);
    EXPECT_FALSE(drawn["undersized"].get<bool>());
    const auto letters = drawn["rect"].get<std::vector<float>>();
    EXPECT_GE(letters[0], rect[0]);
    EXPECT_LE(letters[0] + letters[2], rect[0] + rect[2]);
    EXPECT_GE(letters[1], rect[1]);
    EXPECT_LE(letters[1] + letters[3], rect[1] + rect[3]);
    // A node without a text has its rectangle and no letters.
    EXPECT_EQ(nodes.at("Canvas/AreYouSurePanel/Window")["rect"].size(), 4u);
    EXPECT_FALSE(nodes.at("Canvas/AreYouSurePanel/Window").contains("text"));
}

}  // namespace
