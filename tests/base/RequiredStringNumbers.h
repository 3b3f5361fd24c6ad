#pragma once

namespace tessaro::test {

// Every text number the program looks up; each must have a non-empty text in res/strres.str.
inline constexpr int kRequiredStringNumbers[] = {
    // tray tip and breadcrumbs of the six pages
    9, 11, 12, 13, 14, 15, 16,
    // generator: digit-count items, size refusal, control captions
    20, 21, 22, 23, 30, 31, 32, 33, 34, 35, 36, 37, 40, 41, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52,
    53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 66, 70,
    // analyzer: custom-suffix hint, group headers, validation messages
    96, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 118, 119, 120, 121, 122, 123, 124, 125,
    // query page: button captions, column titles, run messages, progress texts
    133, 134, 139, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 170, 172, 173, 174, 175,
    176, 182, 183, 190, 191, 202, 203,
    // followed-domain re-query that failed on the network
    184,
    // start-up failures
    200, 201, 204, 205,
    // filter combos of both domain pages
    220, 221, 222, 223, 224,
    // followed-domain editor
    240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251,
    // my-domains page columns
    261, 262, 263, 264, 265, 266, 267, 268, 269, 271, 275, 276,
    // settings page and account binding
    280, 281, 288, 289, 290, 291, 292, 293, 294, 295, 296,
    // registrar API
    297,
    // registrar domain status texts
    300, 301, 302, 303, 304, 305, 306, 307, 308, 309,
    // group and template filters
    400, 401, 403,
    // synchronisation: button messages and log texts
    430, 431, 433, 434, 435, 436, 437, 438, 439, 440, 441, 442, 443, 444, 445, 446, 447, 448, 449,
    452, 500, 501,
    // export notices
    510, 511, 512, 513, 514, 515, 516,
    // account removal
    520, 521,
    // synchronisation progress
    530, 531, 532,
    // generator size question
    570, 571,
    // expiry reminder list
    582, 583, 584, 585,
    // followed-domains re-query
    595, 596, 650, 663, 664, 665,
    // WHOIS state texts (state 1 is never produced)
    600, 602, 603, 604, 605, 606, 607, 608, 609, 610,
    // my-domains synchronisation button
    660, 661, 662,
    // update check and help
    670, 671, 672, 673, 674, 676, 677,
    // login
    681, 682, 683, 684, 685, 686, 687,
    // progress, reminders, page label, updater
    700, 701, 710, 711, 712, 715, 716, 717,
    // end of a query run, delete all followed domains, size questions
    718, 719, 720, 721, 722, 723, 724,
    // query rows that could not be copied to the followed domains
    725,
    // followed domains that could not be deleted; re-query answers that could not be stored
    726, 727, 728, 729,
    // settings page: auto-start, a setting or account not removed
    731, 732, 733};

}  // namespace tessaro::test
