; The skidlark installer: a per-user install (no elevation) into the user's own programs folder,
; a Start-menu entry and an uninstaller. The player's data (the data folder com.lumora.skidlark
; under LocalAppData) is never touched, neither by an install, an update nor an uninstall.
;
; Switches, as the program's updater passes them:
;   /S          silent: no window at all
;   /P          passive: progress only, no questions, closes itself when done
;   /UPDATE     replace the installed copy where it is (waits up to 30 s for a running copy to close)
;   /R          start the program again afterwards ...
;   /ARGS ...   ... with everything after /ARGS as its command line
;
;
; A running game holds a named mutex. An install finding it waits (/UPDATE), asks the player to
; close the game (interactive) or fails (/S, /P); an install that could not replace every file
; ends with a non-zero exit code, never a mixed copy reported as done.
;
; Defines from the build (scripts/windows): VERSION (x.y.z, from the CMake project), STAGE (the
; folder with skidlark.exe and its DLLs), ICON (the program's icon file), OUTFILE.

; A 64-bit installer for the 64-bit program (Wine and Windows both run it without a 32-bit layer).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
; A file that cannot be written stops the install (Abort or Retry), never skipped.
AllowSkipFiles off

!include LogicLib.nsh
!include FileFunc.nsh
!include StrFunc.nsh
${StrStr}

!define PRODUCT "skidlark"
!define APPID "com.lumora.skidlark"
!define PUBLISHER "lumora"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APPID}"
; The running game's mutex, named where the program names it (makensis works in this folder).
!searchparse /file "../host/running_mark.h" 'kRunningMutex = "' RUNNING_MUTEX '"'

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} Setup"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

Var Passive
Var Update
Var Relaunch
Var RelaunchArgs

Page directory SkipWhenUnattended
Page instfiles
UninstPage uninstConfirm un.SkipWhenSilent
UninstPage instfiles

Function .onInit
  SetShellVarContext current
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/P" $R1
  ${IfNot} ${Errors}
    StrCpy $Passive 1
    SetAutoClose true
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/UPDATE" $R1
  ${IfNot} ${Errors}
    StrCpy $Update 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/R" $R1
  ${IfNot} ${Errors}
    StrCpy $Relaunch 1
  ${EndIf}
  ; The program's own arguments: everything after "/ARGS ", kept exactly as quoted.
  ${StrStr} $R1 $R0 "/ARGS"
  ${If} $R1 != ""
    StrCpy $RelaunchArgs $R1 "" 5
    ${StrStr} $R2 $RelaunchArgs " "
    ${If} $R2 != ""
      StrCpy $RelaunchArgs $R2 "" 1
    ${Else}
      StrCpy $RelaunchArgs ""
    ${EndIf}
  ${EndIf}
  ${If} ${Silent}
    SetAutoClose true
  ${EndIf}
FunctionEnd

Function SkipWhenUnattended
  ${If} $Passive == 1
  ${OrIf} $Update == 1
    Abort
  ${EndIf}
FunctionEnd

; Sets $R4 to 1 while a copy of the game runs (its mutex exists), else 0.
Function GameRuns
  StrCpy $R4 0
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .R5'
  ${If} $R5 P<> 0
    System::Call 'kernel32::CloseHandle(p R5)'
    StrCpy $R4 1
  ${EndIf}
FunctionEnd

; Sets $R4 to 1 while the installed program is still in use: the game's mutex is held, or its
; executable cannot be opened for writing (a copy still ending).
Function ProgramInUse
  Call GameRuns
  ${If} $R4 == 1
  ${OrIfNot} ${FileExists} "$INSTDIR\${PRODUCT}.exe"
    Return
  ${EndIf}
  ClearErrors
  FileOpen $R5 "$INSTDIR\${PRODUCT}.exe" a
  ${If} ${Errors}
    StrCpy $R4 1
  ${Else}
    FileClose $R5
  ${EndIf}
FunctionEnd

; Before any file is replaced: an update waits up to 30 s for the running copy to close; an
; interactive install asks the player to close it; otherwise, or when the player cancels, the
; install ends with exit code 3 and nothing replaced.
Function MakeSureTheGameIsClosed
  StrCpy $R3 0
  ${Do}
    Call ProgramInUse
    ${If} $R4 == 0
      Return
    ${EndIf}
    ${If} $Update == 1
      IntOp $R3 $R3 + 1
      ${If} $R3 > 60
        ${Break}
      ${EndIf}
      Sleep 500
    ${ElseIf} ${Silent}
    ${OrIf} $Passive == 1
      ${Break}
    ${Else}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} is running. Close it, then choose Retry." /SD IDCANCEL IDRETRY +2
      ${Break}
    ${EndIf}
  ${Loop}
  SetErrorLevel 3
  Abort "${PRODUCT} is still running; nothing was replaced."
FunctionEnd

Section "${PRODUCT}"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  Call MakeSureTheGameIsClosed
  SetOverwrite on
  ClearErrors
  File /r "${STAGE}\*.*"
  ${If} ${Errors}
    SetErrorLevel 4
    Abort "Some files could not be replaced."
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe" "" "$INSTDIR\${PRODUCT}.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $R0 $R1 $R2
  IntFmt $R0 "0x%08X" $R0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$R0"
SectionEnd

Function .onInstSuccess
  ${If} $Relaunch == 1
    Exec '"$INSTDIR\${PRODUCT}.exe" $RelaunchArgs'
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Function un.SkipWhenSilent
  ${If} ${Silent}
    Abort
  ${EndIf}
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  ; Only what the installer put there; the player's data lives elsewhere and stays.
  Delete "$INSTDIR\${PRODUCT}.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\uninstall.exe"
  Delete "$INSTDIR\fonts\fonts.conf"
  RMDir "$INSTDIR\fonts"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
