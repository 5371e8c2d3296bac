// The core calling a module routine by name: the layering test must fail on it.
void PPGOTO(Run& r) { headhead::GTMILL(r); }
