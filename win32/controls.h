// The identifiers of the windows' controls, by the names their design gives
// them; a program that drives the windows (the front end's test) finds the
// controls by these.
#ifndef QUORVO_WIN32_CONTROLS_H_
#define QUORVO_WIN32_CONTROLS_H_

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
inline constexpr int kStatusLine = 100;  // E
inline constexpr int kStage1 = 101;      // Command1 .. Command4, never shown

// Form2, the parameters dialog. OK is Command1, Annuler is Command2.
inline constexpr int kBaseFolderLabel = 200;  // Label4
inline constexpr int kBaseFolder = 201;       // Text4
inline constexpr int kChooseFolder = 202;     // Command4
inline constexpr int kPageNames = 203;        // Frame2
inline constexpr int kNewsLabel = 204;        // Label1
inline constexpr int kNewsPage = 205;         // Text1
inline constexpr int kAllLabel = 206;         // Label2
inline constexpr int kAllPage = 207;          // Text2
inline constexpr int kSearchLabel = 208;      // Label3
inline constexpr int kSearchPage = 209;       // Text3
inline constexpr int kNamesAdvice = 210;      // Label5
inline constexpr int kPicture = 211;          // Picture1
inline constexpr int kLibreLabel = 212;       // Label6
inline constexpr int kLibre = 213;            // Text5
inline constexpr int kFolders = 214;          // Frame1
inline constexpr int kImages = 215;           // Check1
inline constexpr int kJava = 216;             // Check3
inline constexpr int kFrame = 217;            // Check2
inline constexpr int kSound = 218;            // Check4
inline constexpr int kCaseAdvice = 219;       // Label9
inline constexpr int kExclude = 220;          // Check5
inline constexpr int kExcluded = 221;         // Text6
inline constexpr int kHelpLine = 222;         // Aide
inline constexpr int kApply = 223;            // Command3
inline constexpr int kOptions = 224;          // Command5

// Form4, the site's options. OK is Command1, Annuler is Command2.
inline constexpr int kAddressLabel = 400;     // Label1
inline constexpr int kAddress = 401;          // Text1
inline constexpr int kMobile = 402;           // Check1
inline constexpr int kFeedLabel = 403;        // Label2
inline constexpr int kFeed = 404;             // Text2
inline constexpr int kSitemapLabel = 405;     // Label3
inline constexpr int kSitemap = 406;          // Text3
inline constexpr int kOptionsHelpLine = 407;  // Aide
// A site as it is kept today.
inline constexpr int kToday = 408;           // Check2
inline constexpr int kSiteNameLabel = 409;   // Label4
inline constexpr int kSiteName = 410;        // Text4
inline constexpr int kAllDaysLabel = 411;    // Label5
inline constexpr int kAllDays = 412;         // Text5
inline constexpr int kSearchDaysLabel = 413; // Label6
inline constexpr int kSearchDays = 414;      // Text6
// The text index.
inline constexpr int kTextSearch = 415;      // Check3

// Form3, the folder chooser. Ok is Command1, Annuler is Command2.
inline constexpr int kVolumes = 300;      // LD
inline constexpr int kDirectories = 301;  // LR

// The numbers of the described forms' controls (settings/form_description.h),
// by name.
struct NamedNumber {
  const char* name;
  int id;
};
inline constexpr NamedNumber kParametersNumbers[] = {
    {"Label4", kBaseFolderLabel}, {"Text4", kBaseFolder},   {"Command4", kChooseFolder},
    {"Frame2", kPageNames},       {"Label1", kNewsLabel},   {"Text1", kNewsPage},
    {"Label2", kAllLabel},        {"Text2", kAllPage},      {"Label3", kSearchLabel},
    {"Text3", kSearchPage},       {"Label5", kNamesAdvice}, {"Picture1", kPicture},
    {"Label6", kLibreLabel},      {"Text5", kLibre},        {"Frame1", kFolders},
    {"Check1", kImages},          {"Check3", kJava},        {"Check2", kFrame},
    {"Check4", kSound},           {"Label9", kCaseAdvice},  {"Check5", kExclude},
    {"Text6", kExcluded},         {"Aide", kHelpLine},      {"Command1", kOk},
    {"Command2", kCancel},        {"Command3", kApply},     {"Command5", kOptions},
};
inline constexpr NamedNumber kOptionsNumbers[] = {
    {"Label1", kAddressLabel}, {"Text1", kAddress},       {"Check1", kMobile}, {"Label2", kFeedLabel},
    {"Text2", kFeed},          {"Label3", kSitemapLabel}, {"Text3", kSitemap}, {"Aide", kOptionsHelpLine},
    {"Command1", kOk},         {"Command2", kCancel},
    // A site as it is kept today.
    {"Check2", kToday}, {"Label4", kSiteNameLabel}, {"Text4", kSiteName}, {"Label5", kAllDaysLabel},
    {"Text5", kAllDays}, {"Label6", kSearchDaysLabel}, {"Text6", kSearchDays},
    // The text index.
    {"Check3", kTextSearch},
};
inline constexpr NamedNumber kFolderChooserNumbers[] = {
    {"LD", kVolumes}, {"LR", kDirectories}, {"Command1", kOk}, {"Command2", kCancel}};

}  // namespace quorvo::controls

#endif  // QUORVO_WIN32_CONTROLS_H_
