#pragma once
// The open and save dialogs. Each keeps the filter entry chosen when it last closed with a
// file, and offers the full path last chosen in that same dialog again. No extension is ever
// added, and saving over a file asks nothing.
#include "TComponent.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TForm;

class TFileDialog : public TComponent {
public:
    struct FilterEntry {
        std::string description; // in the code page
        std::string pattern;     // as "*.txt" or "*.txt;*.text"
    };

    enum class Purpose { Open, Save };

    ~TFileDialog() override;

    // Shows the dialog modally; true when the user chose a file.
    bool Execute();

    // "description|pattern|description|pattern" in the code page, as "textfiler (*.txt)|*.txt".
    void setFilter(std::string_view filter);
    const std::vector<FilterEntry>& filterEntries() const { return entries_; }
    int FilterIndex() const { return filterIndex_; } // 1-based
    void setFilterIndex(int index) { filterIndex_ = index; }
    const std::filesystem::path& FileName() const { return fileName_; }
    void setFileName(std::filesystem::path path) { fileName_ = std::move(path); }

    bool applyProperty(std::string_view name, const DescriptionValue& value) override;

    class Platform;
    Platform& platform() const { return *platform_; }

protected:
    TFileDialog(TForm& owner, Purpose purpose);

private:
    std::unique_ptr<Platform> platform_;
    std::vector<FilterEntry> entries_;
    int filterIndex_ = 1;
    std::filesystem::path fileName_;
};

class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(TForm& owner) : TFileDialog(owner, Purpose::Open) {}
};

class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(TForm& owner) : TFileDialog(owner, Purpose::Save) {}
};
