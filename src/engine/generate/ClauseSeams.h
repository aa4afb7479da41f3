#pragma once

struct PhraseNode;

// What clause generation needs of the analysis' frame binding until it binds every case it can:
// the search binds a topic to the subject case, but an object with を is left out of its verb's frame
// (it never reaches the frame attachment), and "I read a book" would read "I read with a book".

// Binds each member of the current frame that holds no phrase to the first dependent noun phrase
// whose case is one of the member's cases (a topic counting as the subject case) and that no
// other member holds, members in order.
void BindMembersSeam(PhraseNode& phrase);
