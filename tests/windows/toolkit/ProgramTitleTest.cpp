// The application title from the program file's name, as Windows gives it.
#include "TApplication.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramTitle, IsTheFileNameWithoutFolderAndExtensionTheFirstLetterAsItIs)
{
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"C:\\Program Files\\Skrivia\\skrivia.exe", "skrivia"},
        {"C:\\Program Files\\Skrivia\\SKRIVIA.EXE", "Skrivia"},
        {"Z:/home/anna/Project1.exe", "Project1"},
        {"D:\\v2.00\\Min.Editor.exe", "Min.editor"},
        {"C:\\\u00C5SA\\\u00C4PPLE\u00D6.exe", "\u00C4pple\u00F6"}, // as UTF-8: Windows' own case tables
        {"C:\\.exe", ".exe"},
        {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TApplication::titleFromProgramPath(c.path), c.title) << c.path;
}

} // namespace
