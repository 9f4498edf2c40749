; SPDX-License-Identifier: GPL-3.0-or-later
; Copyright (C) 2026 The Keldro developers
; The Windows installer, made by Debian's NSIS (makensis). scripts/package-windows gives:
;   VERSION  the game's version          STAGE  the folder that the zip holds
;   OUTFILE  the installer to write      ICON   the program's icon
; It installs for all users into Program Files, makes a Start-menu entry that plays in the
; player's own %LOCALAPPDATA%\Keldro (the game seeds it with the default hi.txt once and never
; overwrites it), and registers an uninstaller that removes the program and leaves every
; player's table. /S installs and uninstalls silently.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Keldro"

Name "Keldro ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Keldro"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Keldro ${VERSION}"
LicenseData "${STAGE}\COPYING.txt"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Keldro"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Keldro ${VERSION} Setup"
VIAddVersionKey "CompanyName" "The Keldro developers"
VIAddVersionKey "LegalCopyright" "Copyright (C) 2026 The Keldro developers; GPL-3.0-or-later"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Keldro"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut's working folder is the one CreateShortCut finds in $OUTDIR. It is given
  ; unexpanded, so that each player starts in their own folder; the game makes and seeds it.
  StrCpy $OUTDIR "%LOCALAPPDATA%\Keldro"
  CreateShortCut "$SMPROGRAMS\Keldro.lnk" "$INSTDIR\keldro.exe" "--player-folder" \
    "$INSTDIR\keldro.exe" 0 SW_SHOWNORMAL "" "Keldro, a puzzle game"
  SetOutPath "$INSTDIR"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Keldro"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Keldro developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\keldro.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes; the players' folders are theirs.
Section "Uninstall"
  Delete "$SMPROGRAMS\Keldro.lnk"
  !include "${STAGE_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
