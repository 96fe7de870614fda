// The identifiers of the windows' controls, each beside its name
// (settings/controls.h); a program that drives the windows (the front end's
// test) finds the controls by these numbers.
#ifndef QUORVO_WIN32_CONTROLS_H_
#define QUORVO_WIN32_CONTROLS_H_

#include <span>
#include <string_view>

#include "settings/controls.h"

namespace quorvo::controls {

// The window classes and the captions that find the three windows.
inline constexpr wchar_t kStatusClass[] = L"QuorvoForm1";
inline constexpr wchar_t kParametersClass[] = L"QuorvoForm2";
inline constexpr wchar_t kFolderChooserClass[] = L"QuorvoForm3";
inline constexpr wchar_t kOptionsClass[] = L"QuorvoForm4";

// The buttons that Enter and Escape press: the system's own numbers.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;

// Form1, the status window.
inline constexpr int kStatusLine = 100;
inline constexpr int kStage1 = 101;  // the stages' buttons, never shown: 101 to 104

// Form2, the parameters dialog.
inline constexpr int kBaseFolderLabel = 200;
inline constexpr int kBaseFolder = 201;
inline constexpr int kChooseFolder = 202;
inline constexpr int kPageNames = 203;
inline constexpr int kNewsLabel = 204;
inline constexpr int kNewsPage = 205;
inline constexpr int kAllLabel = 206;
inline constexpr int kAllPage = 207;
inline constexpr int kSearchLabel = 208;
inline constexpr int kSearchPage = 209;
inline constexpr int kNamesAdvice = 210;
inline constexpr int kPicture = 211;
inline constexpr int kLibreLabel = 212;
inline constexpr int kLibre = 213;
inline constexpr int kFolders = 214;
inline constexpr int kImages = 215;
inline constexpr int kJava = 216;
inline constexpr int kFrame = 217;
inline constexpr int kSound = 218;
inline constexpr int kCaseAdvice = 219;
inline constexpr int kExclude = 220;
inline constexpr int kExcluded = 221;
inline constexpr int kHelpLine = 222;
inline constexpr int kApply = 223;
inline constexpr int kOptions = 224;

// Form4, the site's options.
inline constexpr int kAddressLabel = 400;
inline constexpr int kAddress = 401;
inline constexpr int kMobile = 402;
inline constexpr int kFeedLabel = 403;
inline constexpr int kFeed = 404;
inline constexpr int kSitemapLabel = 405;
inline constexpr int kSitemap = 406;
inline constexpr int kOptionsHelpLine = 407;
inline constexpr int kToday = 408;
inline constexpr int kSiteNameLabel = 409;
inline constexpr int kSiteName = 410;
inline constexpr int kAllDaysLabel = 411;
inline constexpr int kAllDays = 412;
inline constexpr int kSearchDaysLabel = 413;
inline constexpr int kSearchDays = 414;
inline constexpr int kTextSearch = 415;

// Form3, the folder chooser.
inline constexpr int kVolumes = 300;
inline constexpr int kDirectories = 301;

// Each described control (settings/form_description.h) by its name
// (settings/controls.h) beside its number; OK and Annuler take the system's.
struct NamedNumber {
  const char* name;
  int id;
};
inline constexpr NamedNumber kParametersNumbers[] = {
    {dialog_control::kBaseFolderLabel, kBaseFolderLabel},
    {dialog_control::kBaseFolderField, kBaseFolder},
    {dialog_control::kChooseFolderButton, kChooseFolder},
    {dialog_control::kPageNamesGroup, kPageNames},
    {dialog_control::kNewsPageLabel, kNewsLabel},
    {dialog_control::kNewsPageField, kNewsPage},
    {dialog_control::kAllPageLabel, kAllLabel},
    {dialog_control::kAllPageField, kAllPage},
    {dialog_control::kSearchPageLabel, kSearchLabel},
    {dialog_control::kSearchPageField, kSearchPage},
    {dialog_control::kNamesAdvice, kNamesAdvice},
    {dialog_control::kPicture, kPicture},
    {dialog_control::kTextUnderTitleLabel, kLibreLabel},
    {dialog_control::kTextUnderTitleField, kLibre},
    {dialog_control::kFoldersGroup, kFolders},
    {dialog_control::kImagesCheck, kImages},
    {dialog_control::kJavaCheck, kJava},
    {dialog_control::kFrameCheck, kFrame},
    {dialog_control::kSoundCheck, kSound},
    {dialog_control::kCaseAdvice, kCaseAdvice},
    {dialog_control::kExcludeCheck, kExclude},
    {dialog_control::kExcludedFolderField, kExcluded},
    {dialog_control::kHelpLine, kHelpLine},
    {dialog_control::kOkButton, kOk},
    {dialog_control::kCancelButton, kCancel},
    {dialog_control::kApplyButton, kApply},
    {dialog_control::kOptionsButton, kOptions},
};
inline constexpr NamedNumber kOptionsNumbers[] = {
    {options_control::kAddressLabel, kAddressLabel},
    {options_control::kAddressField, kAddress},
    {options_control::kMobileCheck, kMobile},
    {options_control::kFeedLabel, kFeedLabel},
    {options_control::kFeedField, kFeed},
    {options_control::kSitemapLabel, kSitemapLabel},
    {options_control::kSitemapField, kSitemap},
    {options_control::kHelpLine, kOptionsHelpLine},
    {options_control::kOkButton, kOk},
    {options_control::kCancelButton, kCancel},
    // A site as it is kept today.
    {options_control::kTodayCheck, kToday},
    {options_control::kSiteNameLabel, kSiteNameLabel},
    {options_control::kSiteNameField, kSiteName},
    {options_control::kAllDaysLabel, kAllDaysLabel},
    {options_control::kAllDaysField, kAllDays},
    {options_control::kSearchDaysLabel, kSearchDaysLabel},
    {options_control::kSearchDaysField, kSearchDays},
    // The text index.
    {options_control::kTextSearchCheck, kTextSearch},
};
inline constexpr NamedNumber kFolderChooserNumbers[] = {
    {chooser_control::kVolumeList, kVolumes},
    {chooser_control::kFolderList, kDirectories},
    {chooser_control::kOkButton, kOk},
    {chooser_control::kCancelButton, kCancel},
};

// The number of the control named `name` in `numbers`; 0 for none.
constexpr int NumberOf(std::span<const NamedNumber> numbers, std::string_view name) {
  for (const NamedNumber& n : numbers) {
    if (name == n.name) return n.id;
  }
  return 0;
}

}  // namespace quorvo::controls

#endif  // QUORVO_WIN32_CONTROLS_H_
