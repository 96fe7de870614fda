// The names of the windows' controls, each said once by what it is: the
// value is the name the design gives it, which the forms' description
// (settings/form_description.cc) lays out, the Qt widgets take as their
// objectName and the Win32 windows number (win32/controls.h). Every front
// end and test names a control through these.
#ifndef QUORVO_SETTINGS_CONTROLS_H_
#define QUORVO_SETTINGS_CONTROLS_H_

namespace quorvo {

// Form1, the status window of a run.
namespace status_control {
inline constexpr char kForm[] = "Form1";
inline constexpr char kStatusLine[] = "E";
// One button per stage of the run, never shown: the run calls its stages
// itself. They stay so that the window holds its design's controls.
inline constexpr const char* kStageButtons[] = {"Command1", "Command2", "Command3", "Command4"};
}  // namespace status_control

// Form2, the parameters dialog.
namespace dialog_control {
inline constexpr char kForm[] = "Form2";
inline constexpr char kBaseFolderLabel[] = "Label4";
inline constexpr char kBaseFolderField[] = "Text4";
inline constexpr char kChooseFolderButton[] = "Command4";
inline constexpr char kPageNamesGroup[] = "Frame2";
inline constexpr char kNewsPageLabel[] = "Label1";
inline constexpr char kNewsPageField[] = "Text1";
inline constexpr char kAllPageLabel[] = "Label2";
inline constexpr char kAllPageField[] = "Text2";
inline constexpr char kSearchPageLabel[] = "Label3";
inline constexpr char kSearchPageField[] = "Text3";
inline constexpr char kNamesAdvice[] = "Label5";  // file names in 8.3
inline constexpr char kPicture[] = "Picture1";
inline constexpr char kTextUnderTitleLabel[] = "Label6";
inline constexpr char kTextUnderTitleField[] = "Text5";
inline constexpr char kFoldersGroup[] = "Frame1";
inline constexpr char kImagesCheck[] = "Check1";
inline constexpr char kFrameCheck[] = "Check2";
inline constexpr char kJavaCheck[] = "Check3";
inline constexpr char kSoundCheck[] = "Check4";
inline constexpr char kCaseAdvice[] = "Label9";  // folders' names as typed
inline constexpr char kExcludeCheck[] = "Check5";
inline constexpr char kExcludedFolderField[] = "Text6";
inline constexpr char kHelpLine[] = "Aide";
inline constexpr char kOptionsButton[] = "Command5";  // opens the options' window
inline constexpr char kOkButton[] = "Command1";
inline constexpr char kCancelButton[] = "Command2";
inline constexpr char kApplyButton[] = "Command3";
}  // namespace dialog_control

// Form3, the folder chooser.
namespace chooser_control {
inline constexpr char kForm[] = "Form3";
inline constexpr char kVolumeList[] = "LD";
inline constexpr char kFolderList[] = "LR";
inline constexpr char kOkButton[] = "Command1";
inline constexpr char kCancelButton[] = "Command2";
}  // namespace chooser_control

// Form4, the site's options, opened by the dialog's options button.
namespace options_control {
inline constexpr char kForm[] = "Form4";
inline constexpr char kAddressLabel[] = "Label1";
inline constexpr char kAddressField[] = "Text1";
inline constexpr char kMobileCheck[] = "Check1";
inline constexpr char kFeedLabel[] = "Label2";
inline constexpr char kFeedField[] = "Text2";
inline constexpr char kSitemapLabel[] = "Label3";
inline constexpr char kSitemapField[] = "Text3";
inline constexpr char kTextSearchCheck[] = "Check3";
inline constexpr char kTodayCheck[] = "Check2";  // a site as it is kept today
inline constexpr char kSiteNameLabel[] = "Label4";
inline constexpr char kSiteNameField[] = "Text4";
inline constexpr char kAllDaysLabel[] = "Label5";
inline constexpr char kAllDaysField[] = "Text5";
inline constexpr char kSearchDaysLabel[] = "Label6";
inline constexpr char kSearchDaysField[] = "Text6";
inline constexpr char kHelpLine[] = "Aide";
inline constexpr char kOkButton[] = "Command1";
inline constexpr char kCancelButton[] = "Command2";
}  // namespace options_control

// The summary of a run (the Qt window; Windows shows a message box).
namespace summary_control {
inline constexpr char kForm[] = "Summary";
inline constexpr char kText[] = "SummaryText";
inline constexpr char kOpenRecentButton[] = "OpenRecent";
inline constexpr char kCloseButton[] = "Close";
}  // namespace summary_control

}  // namespace quorvo

#endif  // QUORVO_SETTINGS_CONTROLS_H_
