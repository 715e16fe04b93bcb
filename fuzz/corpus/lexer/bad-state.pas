ÿÿÿ{$IFDEF x}
(*
*)
