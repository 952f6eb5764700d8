#pragma once

#include <QString>

class ArchiveIndex;

// Works out again the trips of every vehicle whose recordings came or went since (trips_stale),
// and the events that strays running from one recording into the next make, as a card's scan
// does over its recordings: the same rules, over every card imported for the vehicle. One
// transaction per vehicle; empty on success, else why not.
QString UpdateStaleTrips(ArchiveIndex& index);
