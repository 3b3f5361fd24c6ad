#pragma once

// Offering a new version (the version file of the update host) and handing over to the updater.
// UI thread; each blocks while the version file is fetched.
namespace tessaro {

// The check the user asks for (the tray's 检查更新 and the settings page's button): says when the
// host cannot be reached or the version is the same; otherwise offers the host's version, newer
// or older, whatever the automatic-check setting and the mandatory flag say. Accepted, it asks for
// the updater at the program's end (UpdaterRequested) and posts the exit message (1252) to the
// main window. Where the program directory cannot be written, it tells to update through the
// system's package manager instead of offering.
void CheckForUpdateOnRequest();

// The offer when the login dialog opens: only a version other than this one, only with automatic
// checks on or the update mandatory, and silently nothing when the host cannot be reached. Where
// the program directory cannot be written it tells, as the check on request does. True when the
// user accepted it.
bool OfferUpdateAtLogin();

// Whether an accepted CheckForUpdateOnRequest asked for the updater.
bool UpdaterRequested();

}  // namespace tessaro
