#ifndef CAMPAIGN_FOLDER_H
#define CAMPAIGN_FOLDER_H

#include <string>

// Small questions and chores on the folders of campaigns, which may hold anything a player or an
// archive put there.

// True when anything stands at the path: a file, a folder, a FIFO, a link (also one that leads
// nowhere). Links are not followed.
bool stands_at(const std::string &path);

// Removes the path and, when it is a folder, everything in it, without following a link out of
// it; whatever cannot be removed stays.
void remove_tree(const std::string &path);

#endif
