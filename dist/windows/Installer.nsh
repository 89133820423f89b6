; Installer.nsh -- what the Windows installer adds to CPack's NSIS template (Package.cmake):
; its settings before the pages, the uninstall entry's size and folder, and the uninstaller's
; check that the game is closed. The registry keys are Package.cmake's: the vendor
; "The Velmora developers" and the install key "Velmora".
!ifndef VELMORA_INSTALLER_NSH
!define VELMORA_INSTALLER_NSH
!include "FileFunc.nsh"
!define VELMORA_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora"

; The folder of the last install (the template writes it, for every user, under HKLM): a
; reinstall goes there, over the old uninstaller.
InstallDirRegKey HKLM "Software\The Velmora developers\Velmora" ""

; The GPL asks for no acceptance: its page is read and left with Next.
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Velmora is free software under the GNU General Public License, version 3 or later. It is also in COPYING.txt in the installed folder."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"

; The uninstall entry's folder and size (in KiB, as the system's list expects).
!macro VelmoraWriteUninstallEntry
  WriteRegStr SHCTX "${VELMORA_UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${VELMORA_UNINSTALL_KEY}" "EstimatedSize" "$0"
!macroend

; A running game cannot be removed (its velmora.exe stays): the uninstaller asks the player to
; close it, and stops, having removed nothing, when they cancel (or when it runs silently).
!macro VelmoraUninstallWhenClosed
  velmora_try_delete:
  ClearErrors
  Delete "$INSTDIR\velmora.exe"
  IfErrors 0 velmora_deleted
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Velmora is running. Close the game, then choose Retry." /SD IDCANCEL IDRETRY velmora_try_delete
  Abort "Velmora is running: nothing was uninstalled."
  velmora_deleted:
!macroend
!endif
