/*
 * Loads language tables from JSON files and looks up terms, first in the table in the repository's
 * assets and then in broken ones. A term without a usable text comes back as itself, so a caller
 * gets something to show in every case tested here.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TempFolder.hpp"
#include "engine/Log.hpp"
#include "platform/Localisation.hpp"

using platform::Localisation;

TEST(Localisation, TheShippedEnglishTableLoads) {
    const char* root = std::getenv("MW_SOURCE_DIR");
    // Without MW_SOURCE_DIR the repository is found from this source file's own path, two folders
    // up.
    const std::filesystem::path repository =
        root ? std::filesystem::path(root) : std::filesystem::path(__FILE__).parent_path() / ".." / "..";
    engine::Log log;
    Localisation texts(repository / "assets" / "localisation", log);
    ASSERT_TRUE(texts.SetLanguage("en"));
    EXPECT_EQ(texts.Get("level"), "Level");
    // An unknown term is not an error: it is returned as is and nothing is logged.
    EXPECT_EQ(texts.Get("No such term"), "No such term");
    EXPECT_TRUE(log.Pending().empty());
}

TEST(Localisation, AMissingOrMalformedTableFallsBackToTheTerms) {
    TempFolder folder;
    // This object is cut off after the comma, so the whole table is refused. In the French one
    // only the value of "LVL" has the wrong type, and the other term stays usable.
    WriteBytes(folder.Path() / "de.json", "{\"level\": \"Stufe\",");
    WriteBytes(folder.Path() / "fr.json", "{\"level\": \"Niveau\", \"LVL\": 3}");
    engine::Log log;
    Localisation texts(folder.Path(), log);

    struct Case {
        const char* language;
        bool loads;
        const char* level;
        const char* logged;
    };
    // The order matters: "xx" follows the French table that loaded, so reading "level" instead of
    // "Niveau" shows that a failed load drops the earlier texts. "../de" is refused as a name,
    // before it could be used as a path.
    const Case cases[] = {
        {"de", false, "level", "is not a JSON object"},
        {"fr", true, "Niveau", "text of \"LVL\""},
        {"xx", false, "level", "cannot read"},
        {"../de", false, "level", "not a language name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        log.Take();
        EXPECT_EQ(texts.SetLanguage(c.language), c.loads);
        // The requested name becomes the current language even if its table didn't load.
        EXPECT_EQ(texts.CurrentLanguage(), c.language);
        EXPECT_EQ(texts.Get("level"), c.level);
        EXPECT_EQ(texts.Get("LVL"), "LVL");
        EXPECT_TRUE(log.Contains(c.logged));
    }
}
