// The window's undo offer: the check on its own thread, and its answer.

#include "ui/UndoOffer.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "framework/Application.h"
#include "platform/Thread.h"
#include "translation/Commands.h"
#include "translation/Messages.h"
#include "ui/Main.h"

namespace velthane {

UndoAnswer CheckForUndo(const UndoQuestion& question) {
  UndoAnswer answer;
  answer.openMw = question.openMwConfig && OpenMwConfigUndoable(*question.openMwConfig);
  for (const FoundGame& game : question.games)
    if (MorrowindIniUndoable(game.folder)) answer.games.push_back(game);
  if (!question.profilesOf.empty()) answer.profiles = FindModOrganizerProfiles(question.profilesOf);
  for (const ModOrganizerProfile& profile : answer.profiles)
    if (IniUndoable(ProfileIni(profile.ini))) answer.undoableProfiles.push_back(profile);
  return answer;
}

void TMainForm::CheckUndo(bool gameKnown, const std::string& game) {
  // The window does not wait for the answer. Until it comes, "Deshacer"
  // stays as it was for the same games (no flicker after a translation),
  // and hides for others.
  const unsigned round = ++undoRound_;
  checkingUndo_ = true;
  // The game chosen (or the working folder's) and every game found: each
  // may have a translation to take back, and "Deshacer" stays while one
  // does.
  UndoQuestion question;
  question.openMwConfig = openMwConfig_;
  if (gameKnown) {
    question.profilesOf = game;
    const auto found = std::find_if(games_.begin(), games_.end(), [&](const FoundGame& each) { return each.folder == game; });
    question.games.push_back(found != games_.end() ? *found : FoundGame{game, GameSource::WorkingFolder});
  }
  for (const FoundGame& found : games_)
    if (found.folder != game) question.games.push_back(found);
  std::string checking = game;
  for (const FoundGame& each : question.games) checking.append("\n").append(each.folder);
  if (checking != undoCheckedFor_) {
    undoCheckedFor_ = std::move(checking);
    undoable_.clear();
    profilesUndoable_.clear();
    ShowProfiles({}, {});
    ShowControls({Deshacer}, openMwUndoable_);
  }
  auto check = [this, round, question = std::move(question), run = undoCheck, mailbox = Application.mailbox()] {
    UndoAnswer answer = run(question);
    mailbox->Post([this, round, game = question.profilesOf, answer = std::move(answer)] {
      UndoChecked(round, game, answer);
    });
  };
  if (!platform::StartDetached(check)) check();
}

void TMainForm::UndoChecked(unsigned round, const std::string& game, const UndoAnswer& answer) {
  if (round != undoRound_) return;  // asked again since: this answer is for what was shown then
  checkingUndo_ = false;
  undoable_ = answer.games;
  openMwUndoable_ = answer.openMw;
  profilesUndoable_ = answer.undoableProfiles;
  ShowProfiles(answer.profiles, game);
  ShowControls({Deshacer}, !undoable_.empty() || openMwUndoable_ || !profilesUndoable_.empty());
  Refresh(*this);
}

void TMainForm::ShowProfiles(const std::vector<ModOrganizerProfile>& profiles, const std::string& game) {
  if (!profiles.empty() && (game != profilesBoxFor_ || profiles != profiles_)) {
    profilesBoxFor_ = game;
    ModOrganizer->Checked = std::any_of(profiles.begin(), profiles.end(),
                                        [](const ModOrganizerProfile& profile) { return profile.selected; });
  }
  profiles_ = profiles;
  if (!profiles.empty()) {
    std::vector<std::string> names;
    for (const ModOrganizerProfile& profile : profiles) names.push_back(profile.ini);
    ModOrganizer->Caption = profiles.size() == 1 ? messages::ModOrganizerProfile(profiles.front().name)
                                                 : messages::ModOrganizerProfiles(profiles.size());
    ModOrganizer->Hint = messages::ModOrganizerHint(names);
  }
  ShowControls({ModOrganizer}, !profiles.empty());
}

bool TMainForm::WaitForUndoCheck() {
  while (checkingUndo_ && !Application.Terminated()) {
    Application.ProcessMessages();
    if (checkingUndo_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return !Application.Terminated();
}

}  // namespace velthane
