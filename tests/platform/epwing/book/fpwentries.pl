# FreePWING parser of the test book: one entry a line, "headword<TAB>line<TAB>line...", in UTF-8.
# Each entry's text is its headword line, then its lines; the headword is its index word.
use Encode;
use FreePWING::FPWUtils::FPWParser;

initialize_fpwparser('text' => \$fpwtext, 'heading' => \$fpwheading, 'word2' => \$fpwword2);
while (<>) {
    chomp;
    my ($word, @lines) = split(/\t/, encode('euc-jp', decode('utf-8', $_)));
    $fpwtext->new_entry() || die $fpwtext->error_message() . "\n";
    $fpwheading->new_entry() || die $fpwheading->error_message() . "\n";
    $fpwheading->add_text($word) || die $fpwheading->error_message() . "\n";
    ($fpwtext->add_keyword_start() && $fpwtext->add_text($word) && $fpwtext->add_keyword_end()
        && $fpwtext->add_newline()) || die $fpwtext->error_message() . "\n";
    foreach my $line (@lines) {
        ($fpwtext->add_text($line) && $fpwtext->add_newline()) || die $fpwtext->error_message() . "\n";
    }
    $fpwword2->add_entry($word, $fpwheading->entry_position(), $fpwtext->entry_position())
        || die $fpwword2->error_message() . "\n";
}
finalize_fpwparser('text' => \$fpwtext, 'heading' => \$fpwheading, 'word2' => \$fpwword2);
