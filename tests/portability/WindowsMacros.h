// What <windows.h> puts in the way of a header: the object-like and function-like macros it
// defines (values as the system headers write them) and a few global names it declares. Every
// core header must compile after this; min and max stay out, as programs set NOMINMAX.
#pragma once

// Only the types the macros below cast to or that headers commonly name are defined here.
typedef long HRESULT;
typedef unsigned short WORD;
typedef unsigned long DWORD;
typedef WORD CLIPFORMAT;
// Declared but never defined, so a core header that declares one of these names as a different
// kind of entity fails to compile.
struct FORMATETC;
struct STGMEDIUM;
struct DVTARGETDEVICE;
struct IUnknown;
struct IDataObject;
struct IEnumFORMATETC;
struct IDropSource;
struct IAdviseSink;
struct IEnumSTATDATA;

#define WM_USER 0x0400
#define WM_APP 0x8000

// These expand to casts to HRESULT, so any identifier with one of these names in a header is
// replaced by an expression.
#define S_OK ((HRESULT)0L)
#define S_FALSE ((HRESULT)1L)
#define E_NOTIMPL ((HRESULT)0x80004001L)
#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_POINTER ((HRESULT)0x80004003L)
#define E_ABORT ((HRESULT)0x80004004L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_UNEXPECTED ((HRESULT)0x8000FFFFL)
#define E_ACCESSDENIED ((HRESULT)0x80070005L)
#define E_HANDLE ((HRESULT)0x80070006L)
#define E_OUTOFMEMORY ((HRESULT)0x8007000EL)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define OLE_E_ADVISENOTSUPPORTED ((HRESULT)0x80040003L)
#define DV_E_FORMATETC ((HRESULT)0x80040064L)
#define DV_E_TYMED ((HRESULT)0x80040069L)
#define DV_E_LINDEX ((HRESULT)0x80040068L)
#define DV_E_DVASPECT ((HRESULT)0x8004006BL)
#define DRAGDROP_S_DROP ((HRESULT)0x00040100L)
#define DRAGDROP_S_CANCEL ((HRESULT)0x00040101L)
#define DRAGDROP_S_USEDEFAULTCURSORS ((HRESULT)0x00040102L)
#define DATA_S_SAMEFORMATETC ((HRESULT)0x00040130L)
// ERROR expands to 0, so an enumerator, constant or member named ERROR in a header turns into a
// syntax error.
#define NO_ERROR 0L
#define ERROR 0

#define TYMED_NULL 0
#define TYMED_HGLOBAL 1
#define TYMED_FILE 2
#define TYMED_ISTREAM 4
#define DVASPECT_CONTENT 1
#define DATADIR_GET 1
#define DATADIR_SET 2
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
// The parenthesised forms are kept as the system headers write them, so a header that redefines
// them differently gets a redefinition warning.
#define DROPEFFECT_NONE (0)
#define DROPEFFECT_COPY (1)
#define DROPEFFECT_MOVE (2)
#define DROPEFFECT_LINK (4)
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
// Built from the two flags above, so it expands to 0x0042.
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF7 65000
#define CP_UTF8 65001
#define MAX_PATH 260
// INFINITE and WAIT_FAILED have the same value, but only WAIT_FAILED is cast to DWORD.
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0
#define WAIT_TIMEOUT 258L
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
// Any name DELETE in a header, such as an HTTP method enumerator, becomes a parenthesised number.
#define DELETE (0x00010000L)
#define TRUE 1
#define FALSE 0
#define IN
#define OUT
#define OPTIONAL
#define CONST const
#define VOID void
#define near
#define far
// These replace plain words: an identifier named pascal, interface, near or far is rewritten, with
// interface becoming struct.
#define pascal __stdcall
#define interface struct
// A name PURE in a header would become "= 0".
#define PURE = 0
#define CALLBACK __stdcall
#define WINAPI __stdcall
// Common enumerator names: an enum with TRANSPARENT, OPAQUE, ABSOLUTE or RELATIVE would have its
// members replaced by numbers.
#define TRANSPARENT 1
#define OPAQUE 2
#define ABSOLUTE 1
#define RELATIVE 2
// Casting through long gives these pointer values the sign-extension that a 64-bit long applies to
// 0x80000000.
#define HKEY_CLASSES_ROOT ((void*)(long)0x80000000)
#define HKEY_CURRENT_USER ((void*)(long)0x80000001)
// Window and message box constants whose short names can clash with a header's own enumerators.
#define SW_HIDE 0
#define SW_SHOW 5
#define MB_OK 0x00000000L
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

// The A/W pairs: each plain name is a macro for its ANSI form.
#define RegisterClipboardFormat RegisterClipboardFormatA
// A member or free function of any of these names declared after this header is silently renamed
// with an A suffix, so it no longer matches a declaration compiled without the header.
#define GetClipboardFormatName GetClipboardFormatNameA
#define DeleteFile DeleteFileA
#define CopyFile CopyFileA
#define MoveFile MoveFileA
#define MoveFileEx MoveFileExA
#define CreateFile CreateFileA
#define CreateDirectory CreateDirectoryA
#define RemoveDirectory RemoveDirectoryA
// GetObject, LoadString and LoadImage are ordinary method names, which makes them likely to clash.
#define GetObject GetObjectA
#define LoadString LoadStringA
#define LoadImage LoadImageA
#define LoadIcon LoadIconA
#define LoadCursor LoadCursorA
#define LoadLibrary LoadLibraryA
// Messaging names such as SendMessage and PostMessage are the same words a core header may use for
// its own message passing.
#define SendMessage SendMessageA
#define PostMessage PostMessageA
#define GetMessage GetMessageA
#define PeekMessage PeekMessageA
#define DispatchMessage DispatchMessageA
#define RegisterWindowMessage RegisterWindowMessageA
#define CreateWindow CreateWindowA
#define DefWindowProc DefWindowProcA
#define CallWindowProc CallWindowProcA
#define GetClassName GetClassNameA
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define FindWindow FindWindowA
#define MessageBox MessageBoxA
#define DrawText DrawTextA
#define CreateFont CreateFontA
#define CharNext CharNextA
#define CharUpper CharUpperA
#define CharLower CharLowerA
#define IsCharAlpha IsCharAlphaA
#define IsCharAlphaNumeric IsCharAlphaNumericA
// The lstr and wsprintf macros also rename any same-named helper that a header declares.
#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA
#define lstrlen lstrlenA
#define lstrcpy lstrcpyA
#define lstrcat lstrcatA
#define wsprintf wsprintfA
#define CompareString CompareStringA
#define GetDateFormat GetDateFormatA
#define GetTimeFormat GetTimeFormatA
#define GetLocaleInfo GetLocaleInfoA
#define GetNumberFormat GetNumberFormatA
#define FormatMessage FormatMessageA
#define OutputDebugString OutputDebugStringA
#define GetCommandLine GetCommandLineA
#define GetUserName GetUserNameA
#define GetComputerName GetComputerNameA
#define GetEnvironmentVariable GetEnvironmentVariableA
#define SetEnvironmentVariable SetEnvironmentVariableA
#define GetEnvironmentStrings GetEnvironmentStringsA
#define ExpandEnvironmentStrings ExpandEnvironmentStringsA
#define CreateProcess CreateProcessA
#define GetStartupInfo GetStartupInfoA
#define CreateEvent CreateEventA
#define CreateMutex CreateMutexA
#define CreateSemaphore CreateSemaphoreA
#define OpenEvent OpenEventA
#define GetTempPath GetTempPathA
#define GetTempFileName GetTempFileNameA
#define GetFileAttributes GetFileAttributesA
#define FindFirstFile FindFirstFileA
#define FindNextFile FindNextFileA
#define GetFullPathName GetFullPathNameA
#define GetShortPathName GetShortPathNameA
#define GetLongPathName GetLongPathNameA
#define SearchPath SearchPathA
#define GetCurrentDirectory GetCurrentDirectoryA
#define SetCurrentDirectory SetCurrentDirectoryA
#define GetSystemDirectory GetSystemDirectoryA
#define GetWindowsDirectory GetWindowsDirectoryA
#define GetModuleFileName GetModuleFileNameA
#define GetDiskFreeSpace GetDiskFreeSpaceA
#define GetDriveType GetDriveTypeA
#define GetVersionEx GetVersionExA
#define FindResource FindResourceA
#define ReportEvent ReportEventA
// Profile string names are renamed too, which matters to a header that declares its own settings
// readers with these names.
#define GetProfileString GetProfileStringA
#define WriteProfileString WriteProfileStringA
#define GetProfileInt GetProfileIntA
#define GetPrivateProfileString GetPrivateProfileStringA
#define WritePrivateProfileString WritePrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define ShellExecute ShellExecuteA
#define SHGetFolderPath SHGetFolderPathA
// Registry names such as RegOpenKey and RegSetValue gain the A suffix as well.
#define RegOpenKey RegOpenKeyA
#define RegOpenKeyEx RegOpenKeyExA
#define RegCreateKey RegCreateKeyA
#define RegCreateKeyEx RegCreateKeyExA
#define RegDeleteKey RegDeleteKeyA
#define RegSetValue RegSetValueA
#define RegSetValueEx RegSetValueExA
#define RegQueryValue RegQueryValueA
#define RegQueryValueEx RegQueryValueExA
#define RegEnumKey RegEnumKeyA
#define RegEnumKeyEx RegEnumKeyExA
#define RegEnumValue RegEnumValueA
// Names from the internet and HTTP functions, equally renamed.
#define InternetOpen InternetOpenA
#define InternetOpenUrl InternetOpenUrlA
#define InternetConnect InternetConnectA
#define InternetCrackUrl InternetCrackUrlA
#define InternetGetCookie InternetGetCookieA
#define InternetSetCookie InternetSetCookieA
#define HttpOpenRequest HttpOpenRequestA
#define HttpSendRequest HttpSendRequestA
#define HttpQueryInfo HttpQueryInfoA
#define HttpAddRequestHeaders HttpAddRequestHeadersA
#define GetFileVersionInfo GetFileVersionInfoA
#define GetFileVersionInfoSize GetFileVersionInfoSizeA
#define VerQueryValue VerQueryValueA
#define PlaySound PlaySoundA
// Printing names such as GetJob, SetPort or AddForm are generic words a header may well use.
#define StartDoc StartDocA
#define GetJob GetJobA
#define SetJob SetJobA
#define AddJob AddJobA
#define GetPrinter GetPrinterA
#define SetPrinter SetPrinterA
#define SetPort SetPortA
#define AddPort AddPortA
#define GetForm GetFormA
#define SetForm SetFormA
#define AddForm AddFormA
// A function-like macro with an empty expansion: a call written Yield() disappears, while Yield
// without parentheses is left alone.
#define Yield()
