#pragma once

// The SQL that both stores speak alike: the profiles table and the profile writes. Placeholders
// are written $1, $2…, which PostgreSQL takes and SQLite reads as parameters numbered in order.

#include "account_server/AccountStore.h"

// The six progress columns, named as the wire names them, in the order Progress holds them.
#define SG_PROGRESS_COLUMNS                                                                                  \
    "pirate_chapter, pirate_lesson, royaute_chapter, royaute_lesson, animals_chapter, animals_lesson"

// The profiles table after its account_id column, whose type each store gives.
#define SG_PROFILE_COLUMNS                                                                                   \
    "    profile_num INTEGER NOT NULL CHECK (profile_num BETWEEN 0 AND 5),\n"                                \
    "    sprite_idx INTEGER NOT NULL,\n"                                                                     \
    "    name TEXT NOT NULL,\n"                                                                              \
    "    is_added INTEGER NOT NULL CHECK (is_added IN (0, 1)),\n"                                            \
    "    pirate_chapter INTEGER NOT NULL,\n"                                                                 \
    "    pirate_lesson INTEGER NOT NULL,\n"                                                                  \
    "    royaute_chapter INTEGER NOT NULL,\n"                                                                \
    "    royaute_lesson INTEGER NOT NULL,\n"                                                                 \
    "    animals_chapter INTEGER NOT NULL,\n"                                                                \
    "    animals_lesson INTEGER NOT NULL,\n"                                                                 \
    "    PRIMARY KEY (account_id, profile_num)\n"

// The sessions table: one row per signed-in device, holding only the hash of its token.
#define SG_SESSION_COLUMNS                                                                                   \
    "    token_hash TEXT PRIMARY KEY,\n"                                                                     \
    "    expires_at BIGINT NOT NULL\n"

// Sessions kept per account when a new one begins (it makes one more), newest first.
#define SG_SESSIONS_KEPT "19"

// One theme's two progress columns in a write over a stored profile: the further of the stored
// pair and the written one, compared chapter first. `chapter` and `lesson` are the written values
// ($n or excluded.column), `table` the stored row's name.
#define SG_FURTHER(table, column, chapter, lesson)                                                           \
    "CASE WHEN (" chapter ", " lesson ") > (" table "." #column "_chapter, " table "." #column               \
    "_lesson) THEN " chapter " ELSE " table "." #column "_chapter END, "                                     \
    "" #column "_lesson = CASE WHEN (" chapter ", " lesson ") > (" table "." #column "_chapter, " table      \
    "." #column "_lesson) THEN " lesson " ELSE " table "." #column "_lesson END"

namespace account_server {

// The write of one profile: $1 to $9 the record's values from sprite_idx on (in table order),
// $10 the account's id, $11 the slot. It changes one row, or none when the mode forbids it. Over
// a stored profile, progress only moves forward (see AccountStore::WriteProfile).
inline const char* ProfileWriteSql(ProfileWrite mode)
{
    switch (mode)
    {
    case ProfileWrite::Insert:
        return "INSERT INTO profiles (sprite_idx, name, is_added, " SG_PROGRESS_COLUMNS
               ", account_id, profile_num) "
               "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) ON CONFLICT DO NOTHING";
    case ProfileWrite::Update:
        return "UPDATE profiles SET sprite_idx = $1, name = $2, is_added = $3, "
               "pirate_chapter = " SG_FURTHER(
                   "profiles", pirate, "$4",
                   "$5") ", "
                         "royaute_chapter = " SG_FURTHER(
                             "profiles", royaute, "$6",
                             "$7") ", "
                                   "animals_chapter = " SG_FURTHER(
                                       "profiles", animals, "$8",
                                       "$9") " "
                                             "WHERE account_id = $10 AND profile_num = $11";
    case ProfileWrite::Upsert:
        break;
    }
    return "INSERT INTO profiles (sprite_idx, name, is_added, " SG_PROGRESS_COLUMNS
           ", account_id, profile_num) "
           "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) "
           "ON CONFLICT (account_id, profile_num) DO UPDATE SET "
           "sprite_idx = excluded.sprite_idx, name = excluded.name, is_added = excluded.is_added, "
           "pirate_chapter = " SG_FURTHER(
               "profiles", pirate, "excluded.pirate_chapter",
               "excluded.pirate_lesson") ", "
                                         "royaute_chapter = " SG_FURTHER(
                                             "profiles", royaute, "excluded.royaute_chapter",
                                             "excluded.royaute_lesson") ", "
                                                                        "animals_chapter = " SG_FURTHER(
                                                                            "profiles", animals,
                                                                            "excluded.animals_chapter",
                                                                            "excluded.animals_lesson");
}

} // namespace account_server
