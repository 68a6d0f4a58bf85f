// The package's resource strings: texts of its string table that several units, or a unit and its
// resource, share.
#pragma once

namespace mub2 {

// The rich-text frame (rtf_frame): the name prefix of its placeholder menu items, its status texts,
// and the names of its FORMATEDTEXT XML.
inline constexpr const char* sRTFAddedItem = "mniAddedItem";
inline constexpr const char* sRTFModified = "Изменено";
inline constexpr const char* sRTFCursorPos = "Линия: %3d Колонка: %3d";
inline constexpr const char* sRTFFormatedText = "FORMATEDTEXT";
inline constexpr const char* sRTFLine = "LINE";
inline constexpr const char* sRTFChars = "CHARS";
inline constexpr const char* sRTFFontName = "FN";
inline constexpr const char* sRTFFontSize = "FSIZE";
inline constexpr const char* sRTFFontColor = "FCI";
inline constexpr const char* sRTFFontStyle = "FST";
inline constexpr const char* sRTFText = "TEXT";
inline constexpr const char* sRTFAlign = "ALIGN";

// The unified analytical reports: the name of a command file in the user's temporary folder, before
// the command kind and the budget id.
inline constexpr const char* sUniAnalyticalReportsCommandFile =
    "qor/UniAnalyticalReports.MUBAnalyticalReports.";

}  // namespace mub2
