-- A dialog file that does not compile.
MakeDialog({ Panel({ name = "broken" )
